// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>

namespace orrelin {

// The part of a picture shown over the whole panel: left panX, top panY, and 1/zoom of the
// picture's width and height. A zoom below 1 counts as 1.
[[nodiscard]] QRectF SourceRect(QSize picture, double panX, double panY, int zoom);

// The pan after the cursor moved by cursorDelta: the picture follows the cursor one picture
// pixel per screen pixel, then the upper limits (picture size less the shown part) are applied
// before the lower limits of 0.
[[nodiscard]] QPointF PanAfterMove(QPointF pan, QPoint cursorDelta, QSize picture, int zoom);

// The selection with a negative width or height turned round, so it grows right and down.
[[nodiscard]] QRectF NormalisedSelection(const QRectF &selection);

// The size of the picture a crop of the normalised selection makes: both sides truncated
// toward zero.
[[nodiscard]] QSize CropSize(const QRectF &normalised);

} // namespace orrelin
