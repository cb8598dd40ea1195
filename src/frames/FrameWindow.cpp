// SPDX-License-Identifier: MIT
#include "frames/FrameWindow.h"

#include "app/frmMiddle.h"
#include "skin/Skin.h"

namespace orrelin {

// Owned by the middle window, a frame joins its group: one native window with it.
FrameWindow::FrameWindow(QWidget *owner) : LayeredForm(owner) {}

void FrameWindow::FormCanResize(int newWidth, int newHeight)
{
    if (newWidth != Width() || newHeight != Height())
        RenderFrame(newWidth, newHeight);
}

void FrameWindow::UseSkin(std::shared_ptr<const Skin> skin)
{
    Drawn = std::move(skin);
}

const Skin *FrameWindow::DrawnSkin() const
{
    if (Drawn)
        return Drawn.get();
    const auto *middle = Middle ? Middle : qobject_cast<const TfrmMiddle *>(Owner());
    return middle ? middle->SkinInUse().get() : nullptr;
}

QImage FrameWindow::BorderImage(SkinImage BorderImages::*which) const
{
    const Skin *skin = DrawnSkin();
    if (!skin)
        return {};
    return (skin->BordersFor(!Middle || Middle->IsActive).*which).Picture;
}

} // namespace orrelin
