// SPDX-License-Identifier: MIT
#include "frames/frmLeft.h"

#include "frames/FrameComposition.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

// Paints the left border and tells which points of it resize the window. Compose passes the middle
// and bottom images of the skin to one side-frame routine, and ZoneAt judges a point by x alone,
// against the limits UseSkin last copied.
void TfrmLeft::RenderFrame(int width, int height)
{
    PushComposed(width, height);
}

QImage TfrmLeft::Compose(int width, int height, int ratio) const
{
    QImage picture = NewFramePicture(width, height, ratio);
    // A null picture is returned unpainted, since QPainter cannot begin on one.
    if (!picture.isNull()) {
        const QSize size(width, height);
        QPainter painter(&picture);
        DrawSideFrame(painter, size, BorderImage(&BorderImages::LeftMiddle, ratio),
                      BorderImage(&BorderImages::LeftBottom, ratio));
    }
    return picture;
}

void TfrmLeft::UseSkin(std::shared_ptr<const Skin> skin)
{
    // Taken while skin is still held: the move below gives it away.
    const ResizeBorders borders = skin ? skin->LeftBorders : ResizeBorders{};
    BorderFrame::UseSkin(std::move(skin));
    ResizeBorder1 = borders.ResizeBorder1;
    ResizeBorder2 = borders.ResizeBorder2;
}

ResizeZone TfrmLeft::ZoneAt(int x, int) const
{
    return LeftZoneAt(ResizeBorder1, ResizeBorder2, x);
}

} // namespace orrelin
