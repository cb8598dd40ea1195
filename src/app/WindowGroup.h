// SPDX-License-Identifier: MIT
#pragma once

#include "skin/FrameMetrics.h"

#include <QRect>
#include <QSize>

#include <optional>

namespace orrelin {

// The five windows' rectangles for the middle rectangle: the title bar spans the full width
// above, the side frames run down past the middle by the bottom frame's height, the bottom
// frame spans the middle width only. Given titleTop, the title bar stands there instead of right
// above the middle, as when it changed height in place (rolled up, a change of look). Rolled up,
// the middle rectangle is 0 high: the lower windows travel along hidden.
struct GroupRects {
    QRect Top;
    QRect Middle;
    QRect Bottom;
    QRect Right;
    QRect Left;
};
[[nodiscard]] GroupRects GroupRectsFor(const QRect &middle, const FrameSizes &frames,
                                       std::optional<int> titleTop = std::nullopt);

// The size in screen points at which a picture of pixels shows one picture pixel per device
// pixel, where a point holds ratio device pixels: each side divided by ratio and rounded,
// at least 1 unless it is 0. A ratio below 1 counts as 1.
[[nodiscard]] QSize PictureInPoints(QSize pixels, double ratio);

// The size in screen points at which the framed picture of pixels fits screen (in points):
// the picture at one pixel per device pixel (PictureInPoints), both sides then halved together,
// truncating, until frames plus picture are no wider and no taller than the screen. A size
// that fits is never enlarged; frames that alone exceed the screen give (0, 0).
[[nodiscard]] QSize FitToScreen(QSize picture, QSize screen, const FrameSizes &frames, double ratio = 1);

} // namespace orrelin
