// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orrelin {

class TSkinButton;

// What the toolbar and its buttons ask of the window that holds them: the look they draw in, a
// button's redraw at once, the viewer commands and the mode, where the button sets are, and a
// new layout for a new height. Implemented by the middle window, which owns the command table.
class ToolbarLink {
public:
    [[nodiscard]] virtual bool IsActiveLook() const = 0;
    virtual void DrawButtonAtOnce(const TSkinButton &button) = 0;
    // Runs the viewer command named action; false when there is no such command.
    virtual bool RunViewerCommand(const QString &action) = 0;
    // What the command named action does, in words ("Next picture"); empty for no command.
    [[nodiscard]] virtual QString CommandTitle(const QString &action) const = 0;
    // The same with the command's first key, for a tooltip.
    [[nodiscard]] virtual QString CommandToolTip(const QString &action) const = 0;
    // Whether a drag on the picture pans it (move mode) or selects a part (select mode).
    [[nodiscard]] virtual bool IsMoveMode() const = 0;
    // The folder that holds the Buttons folder.
    [[nodiscard]] virtual QString ProgramFolder() const = 0;
    // The toolbar took another height: the window lays out its panels again.
    virtual void ToolbarHeightChanged() = 0;

protected:
    ToolbarLink() = default;
    ~ToolbarLink() = default;
    ToolbarLink(const ToolbarLink &) = default;
    ToolbarLink &operator=(const ToolbarLink &) = default;
};

} // namespace orrelin
