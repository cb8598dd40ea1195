// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyCombination>
#include <QString>

#include <span>

namespace orrelin {

class TfrmMiddle;

// Runs the viewer command named action (matched on lower-cased ASCII letters) on the group of
// middle; false, with nothing done, when there is no such command. Buttons, keys and the wheel
// all come through here, so each command exists once.
bool RunViewerCommand(TfrmMiddle &middle, const QString &action);

// What the command named action does, in words for a tooltip ("Next picture"); empty when there
// is no such command.
[[nodiscard]] QString CommandTitle(const QString &action);

// One key of the keyboard table and the command it runs.
struct KeyBinding {
    QKeyCombination Key;
    const char *Action;
};

// Every key the group answers, in the order a tooltip names them: the first key of a command
// is the one it shows.
[[nodiscard]] std::span<const KeyBinding> KeyBindings();

// The command a key press runs, or empty. Keypad keys count as their main-keyboard twins, and
// Shift is ignored on the symbol keys, which need it on some keyboards and not on others.
[[nodiscard]] QString ActionForKey(QKeyCombination key);

// The tooltip of the command named action: its title and its first key, as
// "Next picture (Right)"; the title alone when no key runs it, empty for no command.
[[nodiscard]] QString CommandToolTip(const QString &action);

} // namespace orrelin
