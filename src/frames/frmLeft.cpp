// SPDX-License-Identifier: MIT
#include "frames/frmLeft.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/IniFile.h"
#include "skin/SkinDescription.h"

#include <QPainter>

namespace orrelin {

void TfrmLeft::RenderFrame(int width, int height)
{
    QImage picture = NewPicture(width, height);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        DrawSideFrame(painter, picture.size(), LoadBorderImage(QStringLiteral("left_middle.png")),
                      LoadBorderImage(QStringLiteral("left_bottom.png")));
    }
    PushLayered(picture);
}

void TfrmLeft::LoadSkinValues(const IniFile &file)
{
    const ResizeBorders borders = ReadResizeBorders(file, QString::fromUtf16(LeftSection), 2);
    ResizeBorder1 = borders.ResizeBorder1;
    ResizeBorder2 = borders.ResizeBorder2;
}

ResizeZone TfrmLeft::ZoneAt(int x, int) const
{
    return LeftZoneAt(ResizeBorder1, ResizeBorder2, x);
}

} // namespace orrelin
