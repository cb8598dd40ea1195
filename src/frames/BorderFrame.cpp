// SPDX-License-Identifier: MIT
#include "frames/BorderFrame.h"

#include <QMouseEvent>

namespace orrelin {

// Turns mouse movement on a border into new bounds for the whole window group. A press inside a
// zone stores that zone and the screen position; each move then runs ResizeStep, which gets the
// new middle rectangle from ResizedMiddle and hands it to Middle. The release takes a last step
// and clears the zone. While no zone is held, moves only set the cursor.
BorderFrame::BorderFrame(QWidget *owner) : FrameWindow(owner)
{
    // Without tracking, Qt sends moves only while a button is down, and the cursor would not
    // change on hover.
    setMouseTracking(true);
}

void BorderFrame::FormMouseDown(int x, int y, QPoint screen)
{
    const ResizeZone zone = ZoneAt(x, y);
    if (zone == ResizeZone::None)
        return;
    LastMouseX = screen.x();
    LastMouseY = screen.y();
    ActiveZone = zone;
}

void BorderFrame::FormMouseMove(int x, int y, QPoint screen)
{
    if (ActiveZone != ResizeZone::None)
        ResizeStep(screen);
    else
        setCursor(CursorOfZone(ZoneAt(x, y)));
}

void BorderFrame::FormMouseUp(QPoint screen)
{
    // The last movement before the release counts: the edge ends under the release.
    if (ActiveZone != ResizeZone::None)
        ResizeStep(screen);
    ActiveZone = ResizeZone::None;
}

void BorderFrame::ResizeStep(QPoint screen)
{
    if (!Middle || screen == QPoint(LastMouseX, LastMouseY))
        return;
    const int dx = screen.x() - LastMouseX, dy = screen.y() - LastMouseY;
    const QRect middle = ResizedMiddle(ActiveZone, Middle->MiddleBounds(), dx, dy);
    // Steps are relative: a pointer going from 100 to 103 to 105 gives dx 3, then 2.
    LastMouseX = screen.x();
    LastMouseY = screen.y();
    Middle->PlaceWindowGroup(middle.x(), middle.y(), middle.width(), middle.height());
}

void BorderFrame::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseDown(p.x(), p.y(), event->globalPosition().toPoint());
}

void BorderFrame::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseMove(p.x(), p.y(), event->globalPosition().toPoint());
}

void BorderFrame::mouseReleaseEvent(QMouseEvent *event)
{
    FormMouseUp(event->globalPosition().toPoint());
}

} // namespace orrelin
