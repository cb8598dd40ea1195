// SPDX-License-Identifier: MIT
#include "frames/frmBottom.h"

#include "frames/FrameComposition.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

// Paints the bottom border and tells which points of it resize the window. Compose draws the
// skin's bottom image into a new picture, while ZoneAt judges a point by its height alone, against
// the two limits UseSkin last copied from the skin.
void TfrmBottom::RenderFrame(int width, int height)
{
    PushComposed(width, height);
}

QImage TfrmBottom::Compose(int width, int height, int ratio) const
{
    QImage picture = NewFramePicture(width, height, ratio);
    if (!picture.isNull()) {
        const QSize size(width, height);
        QPainter painter(&picture);
        DrawBottomFrame(painter, size, BorderImage(&BorderImages::Bottom, ratio));
    }
    return picture;
}

void TfrmBottom::UseSkin(std::shared_ptr<const Skin> skin)
{
    // The limits are read before skin is moved from below; with no skin they take the defaults of
    // ResizeBorders.
    const ResizeBorders borders = skin ? skin->BottomBorders : ResizeBorders{};
    BorderFrame::UseSkin(std::move(skin));
    ResizeBorder1 = borders.ResizeBorder1;
    ResizeBorder2 = borders.ResizeBorder2;
}

ResizeZone TfrmBottom::ZoneAt(int, int y) const
{
    return BottomZoneAt(ResizeBorder1, ResizeBorder2, y);
}

} // namespace orrelin
