// SPDX-License-Identifier: MIT
#include "frames/FrameWindow.h"

#include "skin/Skin.h"

#include <algorithm>
#include <climits>

namespace orrelin {

// Owned by the middle window, a frame joins its group: one native window with it.
FrameWindow::FrameWindow(QWidget *owner) : LayeredForm(owner) {}

void FrameWindow::FormCanResize(int newWidth, int newHeight)
{
    if (newWidth != Width() || newHeight != Height())
        RenderFrame(newWidth, newHeight);
}

QPoint FrameWindow::ScreenPoint(int x, int y) const
{
    return {int(std::clamp<qint64>(qint64(Left()) + x, INT_MIN, INT_MAX)),
            int(std::clamp<qint64>(qint64(Top()) + y, INT_MIN, INT_MAX))};
}

void FrameWindow::UseSkin(std::shared_ptr<const Skin> skin)
{
    Drawn = std::move(skin);
}

const Skin *FrameWindow::DrawnSkin() const
{
    if (Drawn)
        return Drawn.get();
    const auto *middle = Middle ? Middle : dynamic_cast<const GroupLink *>(Owner());
    return middle ? middle->SkinInUse().get() : nullptr;
}

QImage FrameWindow::BorderImage(SkinImage BorderImages::*which) const
{
    const Skin *skin = DrawnSkin();
    if (!skin)
        return {};
    return (skin->BordersFor(!Middle || Middle->IsActiveLook()).*which).Picture;
}

} // namespace orrelin
