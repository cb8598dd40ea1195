// SPDX-License-Identifier: MIT
#pragma once

#include "frames/BorderResize.h"
#include "frames/FrameWindow.h"

#include <QPoint>

namespace orrelin {

// A left, right or bottom border: besides drawing itself it resizes the group from the zone
// its skin gives. A press in the zone holds the pointer: its every motion, anywhere on the
// screen, places the group anew until the release.
class BorderFrame : public FrameWindow {
    Q_OBJECT

public:
    explicit BorderFrame(QWidget *owner);

    int LastMouseX = 0; // the pointer's screen position at the press or the last resize step
    int LastMouseY = 0;

    // The zone at (x, y) in this window's own pixels.
    [[nodiscard]] virtual ResizeZone ZoneAt(int x, int y) const = 0;

    // The mouse at (x, y) of the frame, at screen point screen; the forms without it take the
    // screen point from the frame's place in the model.
    void FormMouseDown(int x, int y, QPoint screen);
    void FormMouseMove(int x, int y, QPoint screen);
    void FormMouseUp(QPoint screen);
    void FormMouseDown(int x, int y) { FormMouseDown(x, y, ScreenPoint(x, y)); }
    void FormMouseMove(int x, int y) { FormMouseMove(x, y, ScreenPoint(x, y)); }
    // The zone a press took and resizes from until the release; None when no resize runs.
    [[nodiscard]] ResizeZone Resizing() const { return ActiveZone; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // One resize step: the pointer's movement since the last step, applied from the zone taken
    // at the press to the middle rectangle as it stands now.
    void ResizeStep(QPoint screen);

    ResizeZone ActiveZone = ResizeZone::None;
};

} // namespace orrelin
