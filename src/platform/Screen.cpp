// SPDX-License-Identifier: MIT
#include "platform/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace orrelin {

namespace {
// Answers the primary screen's size, the bounds of the screen at a point and the cursor's position
// from Qt, while one process-wide override, once set, stands in for the screen in the first two.
std::optional<QSize> &ScreenSizeOverride()
{
    static std::optional<QSize> size;
    return size;
}
} // namespace

QSize ScreenSize()
{
    if (const auto &size = ScreenSizeOverride())
        return *size;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void SetScreenSizeForTesting(std::optional<QSize> size)
{
    ScreenSizeOverride() = size;
}

QRect ScreenRectAt(QPoint point)
{
    // The override is a single screen at the origin, whatever the point.
    if (const auto &size = ScreenSizeOverride())
        return {QPoint(0, 0), *size};
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QPoint CursorPos()
{
    return QCursor::pos();
}

} // namespace orrelin
