// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace orrelin {

// The size of the primary screen in pixels: the whole screen, not the work area.
[[nodiscard]] QSize ScreenSize();

// Makes ScreenSize answer size instead of the real screen; nullopt goes back to the real one.
// For tests, whose offscreen screen has one fixed size per process.
void SetScreenSizeForTesting(std::optional<QSize> size);

// The whole screen that holds point (the primary one when none does), in desktop coordinates.
[[nodiscard]] QRect ScreenRectAt(QPoint point);

// The cursor's position on the screen.
[[nodiscard]] QPoint CursorPos();

} // namespace orrelin
