// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <Qt>

namespace orrelin {

// Where a press on a border frame resizes the group from.
enum class ResizeZone { None, LeftEdge, RightEdge, BottomRightCorner, BottomEdge };

// The zone of the left frame at column x: strictly between border1 and border2.
[[nodiscard]] ResizeZone LeftZoneAt(int border1, int border2, int x);
// The zone of the bottom frame at row y: strictly between border1 and border2.
[[nodiscard]] ResizeZone BottomZoneAt(int border1, int border2, int y);
// The zone of the right frame, height tall, at (x, y): the column band strictly between
// border1 and border2; within it the corner is the rows strictly between height - border3 and
// height - border4.
[[nodiscard]] ResizeZone RightZoneAt(int border1, int border2, int border3, int border4, int height, int x,
                                     int y);

// The cursor shown over a zone.
[[nodiscard]] Qt::CursorShape CursorOfZone(ResizeZone zone);

// The middle rectangle after the cursor moved by (dx, dy) while resizing from zone. The left
// edge moves with the cursor when resizing from the left frame, the right and bottom edges
// otherwise; the opposite edges stay, and no side gets smaller than 1 pixel.
[[nodiscard]] QRect ResizedMiddle(ResizeZone zone, const QRect &middle, int dx, int dy);

} // namespace orrelin
