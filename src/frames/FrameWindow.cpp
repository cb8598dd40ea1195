// SPDX-License-Identifier: MIT
#include "frames/FrameWindow.h"

#include "picture/Picture.h"
#include "skin/Skin.h"

#include <algorithm>
#include <climits>

namespace orrelin {

// Owned by the middle window, a frame joins its group: one native window with it.
FrameWindow::FrameWindow(QWidget *owner) : LayeredForm(owner) {}

void FrameWindow::FormCanResize(int newWidth, int newHeight)
{
    // A request that keeps the current size composes nothing, so a change of look alone needs its
    // own RenderFrame call.
    if (newWidth != Width() || newHeight != Height())
        RenderFrame(newWidth, newHeight);
}

QPoint FrameWindow::ScreenPoint(int x, int y) const
{
    // Summed in 64 bits, so a Left() of 2147483647 plus 10 stops at INT_MAX instead of
    // overflowing.
    return {int(std::clamp<qint64>(qint64(Left()) + x, INT_MIN, INT_MAX)),
            int(std::clamp<qint64>(qint64(Top()) + y, INT_MIN, INT_MAX))};
}

void FrameWindow::UseSkin(std::shared_ptr<const Skin> skin)
{
    // Handing over null drops this frame's own skin, and DrawnSkin falls back to the middle
    // window's.
    Drawn = std::move(skin);
}

const Skin *FrameWindow::DrawnSkin() const
{
    if (Drawn)
        return Drawn.get();
    // Until Middle is set, the owner is asked instead; the cast gives null for no owner or one
    // that is no GroupLink.
    const auto *middle = Middle ? Middle : dynamic_cast<const GroupLink *>(Owner());
    return middle ? middle->SkinInUse().get() : nullptr;
}

QImage FrameWindow::BorderImage(SkinImage BorderImages::*which, int ratio) const
{
    const Skin *skin = DrawnSkin();
    if (!skin)
        return {};
    return (skin->BordersFor(!Middle || Middle->IsActiveLook()).*which).ForRatio(ratio);
}

int FrameWindow::DenseRatio() const
{
    // A fractional ratio such as 1.5 counts as 1.
    if (devicePixelRatioF() < 2)
        return 1;
    const Skin *skin = DrawnSkin();
    return skin && skin->HasDoubleDensity() ? 2 : 1;
}

void FrameWindow::PushComposed(int width, int height, int constantAlpha)
{
    const QImage picture = Compose(width, height, 1);
    const int ratio = DenseRatio();
    PushLayered(picture, constantAlpha,
                ratio > 1 && !picture.isNull() ? Compose(width, height, ratio) : QImage());
}

QImage FrameWindow::NewFramePicture(int width, int height, int ratio)
{
    // Checked in 64 bits before the int products below: 1200000000 points at ratio 2 would
    // overflow them.
    if (width <= 0 || height <= 0 || qint64(width) * ratio > INT_MAX || qint64(height) * ratio > INT_MAX)
        return {};
    QImage picture = NewPicture(width * ratio, height * ratio);
    // At ratio 2, 300 x 20 points become 600 x 40 pixels, still painted in point coordinates.
    if (ratio != 1)
        picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace orrelin
