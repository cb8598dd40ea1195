// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>

namespace orrelin {

// The largest zoom factor: doubling stops here so the factor stays a positive int.
inline constexpr int MaxZoom = 1 << 30;

// Zoom after "zoom in": doubled, held at MaxZoom.
[[nodiscard]] int ZoomedIn(int zoom);
// Zoom after "zoom out": halved with truncation, held at 1.
[[nodiscard]] int ZoomedOut(int zoom);

// The part of a picture shown over the whole panel: 1/zoom of the picture's width and height,
// at left panX and top panY held within the picture (the upper limits, picture size less the
// shown part, before the lower limits of 0). A zoom below 1 counts as 1.
[[nodiscard]] QRectF SourceRect(QSize picture, double panX, double panY, int zoom);

// The pan after the cursor moved by cursorDelta from the view shown: the picture follows the
// cursor one picture pixel per screen pixel, within the limits SourceRect holds it to.
[[nodiscard]] QPointF PanAfterMove(QPointF pan, QPoint cursorDelta, QSize picture, int zoom);

// The selection with a negative width or height turned round, so it grows right and down.
[[nodiscard]] QRectF NormalisedSelection(const QRectF &selection);

// The size of the picture a crop of the normalised selection makes: both sides truncated
// toward zero.
[[nodiscard]] QSize CropSize(const QRectF &normalised);

// The pan after the zoom changed from `from` to `to` about panel point at: the picture point
// under it stays under it, then the pan limits of the new zoom apply as for a move.
[[nodiscard]] QPointF PanAfterZoom(QPointF pan, QPointF at, QSize panel, QSize picture, int from, int to);

// Adds up a run of wheel events into whole steps. A mouse wheel reports notches of 120 in
// eighths of a degree; a smooth-scrolling touchpad reports pixels, or fractions of a notch,
// and many small events make one step. Turning the other way starts afresh.
class WheelSteps {
public:
    // The pixels of smooth scrolling that make one step.
    static constexpr int PixelsPerStep = 100;
    static constexpr int AnglePerStep = 120;
    static constexpr int MaxSteps = 10;

    // Takes one event's deltas (pixelDelta wins where it is given) and returns the whole steps
    // completed: positive when turned away from the user (up), negative toward.
    [[nodiscard]] int Add(QPoint angleDelta, QPoint pixelDelta);

private:
    int Remainder = 0;
    bool InPixels = false;
};

} // namespace orrelin
