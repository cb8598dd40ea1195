// SPDX-License-Identifier: MIT
#include "frames/frmLeft.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

void TfrmLeft::RenderFrame(int width, int height)
{
    QImage picture = NewPicture(width, height);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        DrawSideFrame(painter, picture.size(), BorderImage(&BorderImages::LeftMiddle),
                      BorderImage(&BorderImages::LeftBottom));
    }
    PushLayered(picture);
}

void TfrmLeft::UseSkin(std::shared_ptr<const Skin> skin)
{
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
