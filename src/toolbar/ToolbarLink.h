// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orrelin {

class TSkinButton;

// What a toolbar button asks of the window that holds the toolbar: the look it draws in, a
// redraw of itself at once, and its command run. Implemented by the middle window.
class ToolbarLink {
public:
    [[nodiscard]] virtual bool IsActiveLook() const = 0;
    virtual void DrawButtonAtOnce(const TSkinButton &button) = 0;
    // Runs the viewer command named action; false when there is no such command.
    virtual bool RunViewerCommand(const QString &action) = 0;

protected:
    ToolbarLink() = default;
    ~ToolbarLink() = default;
    ToolbarLink(const ToolbarLink &) = default;
    ToolbarLink &operator=(const ToolbarLink &) = default;
};

} // namespace orrelin
