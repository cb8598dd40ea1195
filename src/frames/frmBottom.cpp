// SPDX-License-Identifier: MIT
#include "frames/frmBottom.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/IniFile.h"
#include "skin/SkinDescription.h"

#include <QPainter>

namespace orrelin {

void TfrmBottom::RenderFrame(int width, int height)
{
    QImage picture = NewPicture(width, height);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        DrawBottomFrame(painter, picture.size(), LoadBorderImage(QStringLiteral("bottom.png")));
    }
    PushLayered(picture);
}

void TfrmBottom::LoadSkinValues(const IniFile &file)
{
    const ResizeBorders borders = ReadResizeBorders(file, QString::fromUtf16(BottomSection), 2);
    ResizeBorder1 = borders.ResizeBorder1;
    ResizeBorder2 = borders.ResizeBorder2;
}

ResizeZone TfrmBottom::ZoneAt(int, int y) const
{
    return BottomZoneAt(ResizeBorder1, ResizeBorder2, y);
}

} // namespace orrelin
