// SPDX-License-Identifier: MIT
#pragma once

#include "skin/SkinDescription.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace orrelin {

// The size picture covers in points, at its device pixel ratio: what the drawing below measures
// images in, so that a double-density image places like its 1x twin.
[[nodiscard]] QSize PointSize(const QImage &picture);

// The top-left corner of a caption button's image in a title bar width pixels wide: the
// offset counted from the left edge, the middle (width / 2, truncated toward zero) or the right
// edge. Sums beyond the integer range stop at its ends.
[[nodiscard]] QPoint ButtonOriginFor(const ButtonPlacement &placement, int width);

// The caption's layout rectangle in a width x height title bar: the percentages of rect taken
// of the bar's width (X, Width) and height (Y, Height).
[[nodiscard]] QRectF CaptionLayoutRect(const PercentRect &rect, int width, int height);

// The caption font: family among the installed ones (case ignored), em size in pixels, style
// bits 1 bold, 2 italic, 4 underline, 8 strikeout. None when the family is not installed or
// the size is not positive: the caption is then not drawn.
[[nodiscard]] std::optional<QFont> CaptionFont(const QString &family, int pixelSize, int styleBits);

// The outline of text laid out in rect: wrapped to the rectangle's width (at words, or inside
// a word that does not fit), the lines aligned near (0), centre (1) or far (2) both ways; any
// other alignment code counts as near. A rectangle 0 or less wide does not wrap, and one 0 or
// less high does not limit; alignment then counts from its edge.
[[nodiscard]] QPainterPath CaptionPath(const QString &text, const QFont &font, const QRectF &rect,
                                       int horAlign, int verAlign);

// The caption as a title bar draws it: its outline and the clip that cuts it.
struct FittedCaption {
    QPainterPath Path;
    QRectF Clip;
    QString Text; // the words drawn, shortened or whole
};

// The caption of a bar.width() x bar.height() title bar whose visible caption buttons cover
// buttons. Laid out in rect as CaptionPath does when that gives one line within the rectangle
// and the bar, clear of every button; otherwise one line, shortened with "…" to the widest
// stretch of the rectangle free of buttons, aligned there. The clip is the rectangle in each
// direction in which it has room (the bar in the others), narrowed to that stretch.
[[nodiscard]] FittedCaption FitCaption(const QString &text, const QFont &font, const QRectF &rect, QSize bar,
                                       const std::vector<QRect> &buttons, int horAlign, int verAlign);

// Fills the caption's outline with colour, anti-aliased, cut to its clip.
void DrawCaption(QPainter &painter, const FittedCaption &caption, QRgb colour);

// The drawing below is in points: a painter on a picture of device pixel ratio 2 draws each
// image at its own density, and a double-density image takes the room of its 1x twin.

// The title strip of a size.width() x size.height() title bar: each corner at its own width,
// stretched to the bar's height, at its edge; one copy of top stretched over the span between
// them, repeating downward at its own height. A span of 0 or less, or an empty top image,
// leaves the middle transparent.
void DrawTitleStrip(QPainter &painter, QSize size, const QImage &leftTop, const QImage &top,
                    const QImage &rightTop);

// A left or right border: the corner at the bottom, stretched to the frame's width at its own
// height; the edge tiled at scale 1 from the top-left corner down to the corner.
void DrawSideFrame(QPainter &painter, QSize size, const QImage &edge, const QImage &corner);

// The bottom border: one copy of image stretched to the frame's width, repeating downward at
// its own height. An empty image leaves the frame transparent.
void DrawBottomFrame(QPainter &painter, QSize size, const QImage &image);

} // namespace orrelin
