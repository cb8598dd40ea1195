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

// The picture size at which the framed picture fits screen: both sides halved together,
// truncating, until frames plus picture are no wider and no taller than the screen. A size
// that fits is never enlarged; frames that alone exceed the screen give (0, 0).
[[nodiscard]] QSize FitToScreen(QSize picture, QSize screen, const FrameSizes &frames);

} // namespace orrelin
