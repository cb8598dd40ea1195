// SPDX-License-Identifier: MIT
#pragma once

#include "frames/BorderResize.h"
#include "frames/FrameWindow.h"

#include <QTimer>

namespace orrelin {

// A left, right or bottom border: besides drawing itself it resizes the group from the zone
// its skin gives. A press in the zone starts a timer that follows the cursor anywhere on the
// screen and places the group anew at every tick until the release.
class BorderFrame : public FrameWindow {
    Q_OBJECT

public:
    explicit BorderFrame(QWidget *owner);

    QTimer Timer1; // the edge's resize steps
    QTimer Timer2; // the corner's resize steps (the right frame's only)
    int LastMouseX = 0;
    int LastMouseY = 0;

    // The zone at (x, y) in this window's own pixels.
    [[nodiscard]] virtual ResizeZone ZoneAt(int x, int y) const = 0;

    void FormMouseDown(int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp();
    void Timer1Timer();
    void Timer2Timer();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // One resize step from zone: the cursor's movement since the last step, applied to the
    // middle rectangle as it stands now.
    void ResizeStep(ResizeZone zone);

    ResizeZone ActiveZone = ResizeZone::None;
};

} // namespace orrelin
