// SPDX-License-Identifier: MIT
#include "view/ViewRules.h"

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

namespace {

// The pan's upper limit first, then its lower limit of 0.
double WithinLimits(double pan, double shown, int side)
{
    return std::max(std::min(pan, side - shown), 0.0);
}

} // namespace

QRectF SourceRect(QSize picture, double panX, double panY, int zoom)
{
    const double z = std::max(zoom, 1);
    const double width = picture.width() / z, height = picture.height() / z;
    // A pan kept from another zoom or another picture may lie past the edges; what shows is
    // always picture, never an empty or partial panel where the picture can fill it.
    return QRectF(WithinLimits(panX, width, picture.width()), WithinLimits(panY, height, picture.height()),
                  width, height);
}

QPointF PanAfterMove(QPointF pan, QPoint cursorDelta, QSize picture, int zoom)
{
    // From what shows, so a pan kept from elsewhere has no dead stretch before the view moves.
    const QRectF from = SourceRect(picture, pan.x(), pan.y(), zoom);
    return SourceRect(picture, from.x() - cursorDelta.x(), from.y() - cursorDelta.y(), zoom).topLeft();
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
