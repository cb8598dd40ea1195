// SPDX-License-Identifier: MIT
#include "view/ViewRules.h"

#include <algorithm>

namespace orrelin {

QRectF SourceRect(QSize picture, double panX, double panY, int zoom)
{
    const double z = std::max(zoom, 1);
    return QRectF(panX, panY, picture.width() / z, picture.height() / z);
}

QPointF PanAfterMove(QPointF pan, QPoint cursorDelta, QSize picture, int zoom)
{
    const QRectF shown = SourceRect(picture, pan.x() - cursorDelta.x(), pan.y() - cursorDelta.y(), zoom);
    double x = shown.x();
    double y = shown.y();
    if (x + shown.width() > picture.width())
        x = picture.width() - shown.width();
    if (y + shown.height() > picture.height())
        y = picture.height() - shown.height();
    return QPointF(std::max(x, 0.0), std::max(y, 0.0));
}

QRectF NormalisedSelection(const QRectF &selection)
{
    double x = selection.x();
    double y = selection.y();
    double w = selection.width();
    double h = selection.height();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return QRectF(x, y, w, h);
}

QSize CropSize(const QRectF &normalised)
{
    // Selections come from panel pixels, so the sides are far inside int's range.
    return QSize(int(normalised.width()), int(normalised.height()));
}

} // namespace orrelin
