// SPDX-License-Identifier: MIT
#pragma once

namespace orrelin {

// Sends every request queued for the window system now, without handling any queued input:
// an animation step reaches the screen before the next one is made.
void FlushWindowSystem();

// Tells the window manager that a move or resize asked of it for the top-level window (as by
// QWindow::startSystemMove) is off: the button was released before it took the pointer, and a
// manager that takes it only now would move the window with the button up until the next click.
// Nothing without an X11 window manager.
void CancelSystemMoveResize(unsigned long window);

} // namespace orrelin
