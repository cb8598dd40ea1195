// SPDX-License-Identifier: MIT
#include "frames/frmRight.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/IniFile.h"
#include "skin/SkinDescription.h"

#include <QPainter>

namespace orrelin {

void TfrmRight::RenderFrame(int width, int height)
{
    QImage picture = NewPicture(width, height);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        DrawSideFrame(painter, picture.size(), LoadBorderImage(QStringLiteral("right_middle.png")),
                      LoadBorderImage(QStringLiteral("right_bottom.png")));
    }
    PushLayered(picture);
}

void TfrmRight::LoadSkinValues(const IniFile &file)
{
    const ResizeBorders borders = ReadResizeBorders(file, QString::fromUtf16(RightSection), 4);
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
