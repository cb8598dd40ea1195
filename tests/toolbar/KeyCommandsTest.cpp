// SPDX-License-Identifier: MIT
#include "toolbar/ViewerCommands.h"

#include <QKeySequence>
#include <QSet>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Holds the key table to its contract from three sides: the command each key runs, the absence of
// two bindings for one key, and the tooltip built from a command's title and key. The modifiers
// below join with a key through "|" into one QKeyCombination, which is what ActionForKey() takes
// and what a binding stores.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Keypad = Qt::KeypadModifier;

TEST(KeyCommandsTest, EveryKeyRunsItsCommand)
{
    // An empty action means that the key must stay unanswered. Those rows show that extra
    // modifiers are not ignored: Delete and Shift+Delete run commands, while Ctrl+Delete must not.
    const struct {
        QKeyCombination Key;
        const char *Action;
    } cases[] = {
        {Qt::Key_Right, "next"},
        {Qt::Key_Space, "next"},
        {Qt::Key_PageDown, "next"},
        {Qt::Key_Left, "prev"},
        {Qt::Key_Backspace, "prev"},
        {Qt::Key_PageUp, "prev"},
        {Qt::Key_Home, "first"},
        {Qt::Key_End, "last"},
        // "+" is shifted on some keyboards and not on others; the keypad's counts the same.
        {Qt::Key_Plus, "zoomin"},
        {Shift | Qt::Key_Plus, "zoomin"},
        {Keypad | Qt::Key_Plus, "zoomin"},
        {Qt::Key_Equal, "zoomin"},
        {Ctrl | Qt::Key_Equal, "zoomin"},
        {Ctrl | Shift | Qt::Key_Plus, "zoomin"},
        {Qt::Key_Minus, "zoomout"},
        {Keypad | Qt::Key_Minus, "zoomout"},
        {Ctrl | Qt::Key_Minus, "zoomout"},
        {Qt::Key_1, "zoomactual"},
        {Keypad | Qt::Key_1, "zoomactual"},
        {Ctrl | Qt::Key_0, "zoomactual"},
        {Qt::Key_R, "rotate90right"},
        {Ctrl | Qt::Key_R, "rotate90right"},
        {Shift | Qt::Key_R, "rotate90left"},
        {Ctrl | Shift | Qt::Key_R, "rotate90left"},
        {Qt::Key_H, "mirrorx"},
        {Qt::Key_V, "mirrory"},
        {Qt::Key_M, "movemode"},
        {Qt::Key_S, "selectmode"},
        {Qt::Key_Escape, "escape"},
        {Qt::Key_Q, "close"},
        {Ctrl | Qt::Key_Q, "close"},
        {Ctrl | Qt::Key_W, "close"},
        {Ctrl | Qt::Key_O, "open"},
        {Ctrl | Qt::Key_C, "copy"},
        {Ctrl | Shift | Qt::Key_C, "copypath"},
        {Qt::Key_Delete, "trash"},
        {Shift | Qt::Key_Delete, "delete"},
        {Qt::Key_Menu, "filemenu"},
        {Shift | Qt::Key_F10, "filemenu"},
        // Keys the window manager or nobody uses stay unanswered.
        {Qt::AltModifier | Qt::Key_Right, ""},
        {Qt::MetaModifier | Qt::Key_Left, ""},
        {Ctrl | Shift | Qt::Key_Delete, ""},
        {Ctrl | Qt::Key_Delete, ""},
        {Shift | Qt::Key_Space, ""},
        {Qt::Key_F10, ""},
        {Qt::Key_X, ""},
        {Qt::Key_2, ""},
    };
    for (const auto &c : cases) {
        const QString action = ActionForKey(c.Key);
        // Converted to std::string so that the texts are compared; two char pointers would be
        // compared by address.
        EXPECT_EQ(action.toStdString(), c.Action) << QKeySequence(c.Key).toString().toStdString();
        // Every key leads to a command that exists.
        if (!action.isEmpty()) {
            // An action name misspelt both here and in the bindings would pass the check above,
            // but it would have no title.
            EXPECT_FALSE(CommandTitle(action).isEmpty()) << c.Action;
        }
    }
}

TEST(KeyCommandsTest, NoKeyRunsTwoCommands)
{
    QSet<int> seen;
    for (const KeyBinding &binding : KeyBindings()) {
        // Looked up before it is inserted, or each binding would report itself. toCombined() folds
        // key and modifiers into one int, so R and Shift+R count as different keys.
        EXPECT_FALSE(seen.contains(binding.Key.toCombined()))
            << QKeySequence(binding.Key).toString().toStdString();
        seen.insert(binding.Key.toCombined());
    }
}

TEST(KeyCommandsTest, ToolTipsNameTheCommandAndItsFirstKey)
{
    // "Prev" and "ZOOMIN" show that the lookup ignores case. Where several keys run a command, one
    // is named: "zoomactual" shows 1, not Ctrl+0.
    const struct {
        const char *Action;
        const char *ToolTip;
    } cases[] = {
        {"next", "Next picture (Right)"},
        {"Prev", "Previous picture (Left)"},
        {"ZOOMIN", "Zoom in (+)"},
        {"zoomactual", "Actual size (1)"},
        {"rotate90left", "Turn a quarter left (Shift+R)"},
        {"open", "Open a picture (Ctrl+O)"},
        {"trash", "Move to the trash (Del)"},
        {"selectmode", "Select mode (S)"},
        // A command no key runs shows its title alone; an unknown one nothing.
        {"rotate180right", "Turn halfway"},
        {"rotate270right", "Turn three quarters right"},
        {"fly", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandToolTip(QString::fromLatin1(c.Action)).toStdString(), c.ToolTip) << c.Action;
}

} // namespace
} // namespace orrelin
