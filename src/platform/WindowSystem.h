// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

#include <optional>

namespace orrelin {

// Whether the program knows where its windows stand on the screen and may place them: not on
// Wayland, where the compositor alone places windows and a client never learns where.
[[nodiscard]] bool PositionsKnown();

// Makes PositionsKnown answer known instead; nullopt goes back to the platform's answer. For
// tests, which run on a platform that knows positions.
void SetPositionsKnownForTesting(std::optional<bool> known);

// Sends every request queued for the window system now, without handling any queued input:
// an animation step reaches the screen before the next one is made.
void FlushWindowSystem();

// Whether a window manager runs that moves a window when its client asks (_NET_WM_MOVERESIZE).
[[nodiscard]] bool SystemMoveSupported();

// Asks the window manager to move window with the first button held, counting from the pointer at
// root (the screen's device pixels). Qt's own request counts from the last pointer event's place
// in the window as it stood then, mapped through where the window stands now: after the program
// moved the window, the move would trail the pointer by that distance. False without X11.
bool StartSystemMove(unsigned long window, QPoint root);

// Tells the window manager that a move or resize asked of it for the top-level window (as by
// QWindow::startSystemMove) is off: the button was released before it took the pointer, and a
// manager that takes it only now would move the window with the button up until the next click.
// Nothing without an X11 window manager.
void CancelSystemMoveResize(unsigned long window);

} // namespace orrelin
