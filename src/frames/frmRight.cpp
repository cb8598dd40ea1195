// SPDX-License-Identifier: MIT
#include "frames/frmRight.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

void TfrmRight::RenderFrame(int width, int height)
{
    QImage picture = NewPicture(width, height);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        DrawSideFrame(painter, picture.size(), BorderImage(&BorderImages::RightMiddle),
                      BorderImage(&BorderImages::RightBottom));
    }
    PushLayered(picture);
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
    return RightZoneAt(ResizeBorder1, ResizeBorder2, ResizeBorder3, ResizeBorder4, Height(), x, y);
}

} // namespace orrelin
