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

QPointF PanAfterZoom(QPointF pan, QPointF at, QSize panel, QSize picture, int from, int to)
{
    if (panel.isEmpty())
        return PanAfterMove(pan, {}, picture, to);
    const QRectF before = SourceRect(picture, pan.x(), pan.y(), from);
    const QRectF after = SourceRect(picture, 0, 0, to);
    const double fx = at.x() / panel.width(), fy = at.y() / panel.height();
    const QPointF point(before.x() + fx * before.width(), before.y() + fy * before.height());
    return PanAfterMove(QPointF(point.x() - fx * after.width(), point.y() - fy * after.height()), {}, picture,
                        to);
}

int WheelSteps::Add(QPoint angleDelta, QPoint pixelDelta)
{
    const bool pixels = !pixelDelta.isNull();
    const int delta = pixels ? pixelDelta.y() : angleDelta.y();
    const int perStep = pixels ? PixelsPerStep : AnglePerStep;
    if (pixels != InPixels || (delta > 0 && Remainder < 0) || (delta < 0 && Remainder > 0))
        Remainder = 0;
    InPixels = pixels;
    // Ten steps at most from one event: a wild delta neither overflows nor loads a hundred pictures.
    const qint64 most = qint64(MaxSteps) * perStep;
    Remainder = int(std::clamp<qint64>(qint64(Remainder) + delta, -most, most));
    const int steps = Remainder / perStep;
    Remainder -= steps * perStep;
    return steps;
}

} // namespace orrelin
