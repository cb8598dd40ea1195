// SPDX-License-Identifier: MIT
#include "frames/BorderFrame.h"

#include "app/frmMiddle.h"
#include "platform/Screen.h"

#include <QMouseEvent>

namespace orrelin {

BorderFrame::BorderFrame(QWidget *owner) : FrameWindow(owner)
{
    setMouseTracking(true);
    for (QTimer *timer : {&Timer1, &Timer2}) {
        timer->setInterval(1);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&Timer1, &QTimer::timeout, this, &BorderFrame::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &BorderFrame::Timer2Timer);
}

void BorderFrame::FormMouseDown(int x, int y)
{
    const ResizeZone zone = ZoneAt(x, y);
    if (zone == ResizeZone::None)
        return;
    const QPoint cursor = CursorPos();
    LastMouseX = cursor.x();
    LastMouseY = cursor.y();
    ActiveZone = zone;
    (zone == ResizeZone::BottomRightCorner ? Timer2 : Timer1).start();
}

void BorderFrame::FormMouseMove(int x, int y)
{
    setCursor(CursorOfZone(ZoneAt(x, y)));
}

void BorderFrame::FormMouseUp()
{
    Timer1.stop();
    Timer2.stop();
    ActiveZone = ResizeZone::None;
}

void BorderFrame::Timer1Timer()
{
    ResizeStep(ActiveZone == ResizeZone::BottomRightCorner ? ResizeZone::RightEdge : ActiveZone);
}

void BorderFrame::Timer2Timer()
{
    ResizeStep(ResizeZone::BottomRightCorner);
}

void BorderFrame::ResizeStep(ResizeZone zone)
{
    if (!Middle)
        return;
    const QPoint cursor = CursorPos();
    const int dx = cursor.x() - LastMouseX, dy = cursor.y() - LastMouseY;
    const QRect middle = ResizedMiddle(zone, Middle->BoundsRect(), dx, dy);
    LastMouseX = cursor.x();
    LastMouseY = cursor.y();
    Middle->PlaceWindowGroup(middle.x(), middle.y(), middle.width(), middle.height());
}

void BorderFrame::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseDown(p.x(), p.y());
}

void BorderFrame::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseMove(p.x(), p.y());
}

void BorderFrame::mouseReleaseEvent(QMouseEvent *)
{
    FormMouseUp();
}

} // namespace orrelin
