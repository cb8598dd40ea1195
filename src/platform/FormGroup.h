// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <vector>

namespace orrelin {

class CompositorWatch;
class Form;

// The one native window of a group of forms: frameless, translucent, one taskbar entry. It
// covers the bounding rectangle of the forms that show and holds each as a child at its
// offset, so a window manager sees one window to move, minimise, stack and send to another
// workspace. Its shape is the union of the forms' input regions: clicks over transparent pixels
// reach the window below, and without a compositing manager the skin's outline is still cut out.
class FormGroup : public QWidget {
    Q_OBJECT

public:
    FormGroup();
    ~FormGroup() override;

    // The forms of the group, the founder first; the founder's title and icon are the window's.
    [[nodiscard]] const std::vector<Form *> &Forms() const { return Members; }
    void Join(Form &form);
    void Leave(Form &form);

    // Puts the native window over the union of the shown forms and each form at its offset,
    // then sets the shape; hides the window when no form shows. Deferred while a batch runs.
    void Sync();
    // Between Defer and Resume no placement reaches the window system; Resume syncs once.
    void Defer() { ++Deferrals; }
    void Resume();

    // Whether a compositing manager shows the window's alpha, followed while it runs.
    [[nodiscard]] const CompositorWatch &Compositor() const { return *Compositing; }

    // Screen rectangle the native window was last asked to cover; empty while nothing shows.
    [[nodiscard]] QRect NativeRect() const { return Covered; }
    // The window's shape in its own pixels, as last set.
    [[nodiscard]] const QRegion &Shape() const { return ShapeRegion; }

    // Asks the window manager to move the window with the pointer, as by its own title bar,
    // from pressedAt, the screen point the button went down at. False where no manager moves
    // windows or it refused: the caller then moves the group itself.
    bool StartSystemMove(QPoint pressedAt);
    [[nodiscard]] bool SystemMoving() const { return MovingBySystem; }
    // The button that began a system move came back up to the program: the window manager did
    // not take the pointer in time, and is told the move is off.
    void SystemMoveReleased();

Q_SIGNALS:
    // The move asked of the window manager is over: the button is up, or the pointer or the
    // keyboard came back. A manager takes the keyboard while it moves a window, and the
    // application looks inactive meanwhile although the window stays the active one.
    void SystemMoveEnded();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EndSystemMove();

    // The window stands elsewhere than asked, as when the window manager moved it: every form
    // travels by the same distance, so the model follows the window.
    void Moved(QPoint at);

    std::vector<Form *> Members;
    CompositorWatch *Compositing = nullptr;
    int Deferrals = 0;
    QRect Covered;
    QRegion ShapeRegion;
    bool ShapeSet = false;
    // Origins asked of the window system whose news may still be on the way, the newest last:
    // a late report of an earlier request is not a move by the window manager.
    std::vector<QPoint> Requested;
    bool MovingBySystem = false;
    bool Closing = false; // the founder or the window is going: nothing shows any more
};

} // namespace orrelin
