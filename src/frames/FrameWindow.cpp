// SPDX-License-Identifier: MIT
#include "frames/FrameWindow.h"

namespace orrelin {

// Tool windows owned by the middle window are transient for it, so a window manager raises
// and minimises the group together instead of letting it split apart on a click.
FrameWindow::FrameWindow(QWidget *owner) : LayeredForm(owner, Qt::Tool) {}

void FrameWindow::FormCanResize(int newWidth, int newHeight)
{
    if (newWidth != Width() || newHeight != Height())
        RenderFrame(newWidth, newHeight);
}

} // namespace orrelin
