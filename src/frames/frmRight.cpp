// SPDX-License-Identifier: MIT
#include "frames/frmRight.h"

#include "frames/FrameComposition.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

// Paints the right border and tells which points of it resize the window. Compose works as a side
// frame with the right-hand images, while ZoneAt weighs both coordinates against four limits that
// UseSkin replaces together whenever the skin changes.
void TfrmRight::RenderFrame(int width, int height)
{
    PushComposed(width, height);
}

QImage TfrmRight::Compose(int width, int height, int ratio) const
{
    QImage picture = NewFramePicture(width, height, ratio);
    if (!picture.isNull()) {
        const QSize size(width, height);
        QPainter painter(&picture);
        DrawSideFrame(painter, size, BorderImage(&BorderImages::RightMiddle, ratio),
                      BorderImage(&BorderImages::RightBottom, ratio));
    }
    return picture;
}

void TfrmRight::UseSkin(std::shared_ptr<const Skin> skin)
{
    const ResizeBorders borders = skin ? skin->RightBorders : ResizeBorders{};
    BorderFrame::UseSkin(std::move(skin));
    ResizeBorder1 = borders.ResizeBorder1;
    ResizeBorder2 = borders.ResizeBorder2;
    ResizeBorder3 = borders.ResizeBorder3;
    ResizeBorder4 = borders.ResizeBorder4;
}

ResizeZone TfrmRight::ZoneAt(int x, int y) const
{
    // The current height is passed because the last two limits count upwards from the bottom edge,
    // so the corner zone moves along when the frame is resized.
    return RightZoneAt(ResizeBorder1, ResizeBorder2, ResizeBorder3, ResizeBorder4, Height(), x, y);
}

} // namespace orrelin
