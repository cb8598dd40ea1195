// SPDX-License-Identifier: MIT
#include "frames/frmBottom.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

void TfrmBottom::RenderFrame(int width, int height)
{
    QImage picture = NewPicture(width, height);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        DrawBottomFrame(painter, picture.size(), BorderImage(&BorderImages::Bottom));
    }
    PushLayered(picture);
}

void TfrmBottom::UseSkin(std::shared_ptr<const Skin> skin)
{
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
