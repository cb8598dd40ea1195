// SPDX-License-Identifier: MIT
#include "toolbar/ToolbarRules.h"

#include "picture/Picture.h"
#include "platform/IniFile.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>

namespace orrelin {

int ZoomedIn(int zoom)
{
    return zoom >= MaxZoom / 2 ? MaxZoom : zoom * 2;
}

int ZoomedOut(int zoom)
{
    return std::max(zoom / 2, 1);
}

QImage MakeToolbarBackground(const QImage &skinBackground, QSize size)
{
    QImage background = NewPicture(size.width(), size.height());
    if (background.isNull() || skinBackground.isNull() || skinBackground.width() <= 0)
        return background;
    QPainter painter(&background);
    QBrush brush(skinBackground);
    // Seams would blend with smoothing on: tiles stay unsmoothed.
    const float sx = float(size.width()) / float(skinBackground.width());
    brush.setTransform(QTransform::fromScale(sx, 1));
    painter.fillRect(QRect(QPoint(0, 0), size), brush);
    return background;
}

std::vector<int> DescribedButtons(const IniFile &ini, int declared)
{
    std::vector<int> indexes;
    const QStringList sections = ini.SectionNames();
    for (const QString &section : sections) {
        if (!section.startsWith(QStringLiteral("Button-"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int index = section.mid(7).toInt(&ok);
        if (ok && index >= 0 && index < declared &&
            QStringLiteral("Button-%1").arg(index).compare(section, Qt::CaseInsensitive) == 0)
            indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

} // namespace orrelin
