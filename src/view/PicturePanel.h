// SPDX-License-Identifier: MIT
#pragma once

#include "picture/Halves.h"
#include "view/PanelPainter.h"
#include "view/ViewRules.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace orrelin {

class Animation;
class PanelLink;

// The picture panel under the toolbar: it shows one picture at a zoom and pan, plays it when it
// is animated, pans it or selects a part of it to crop with the mouse, zooms it or steps on
// with the wheel, and says short messages over it. In full screen it hides a resting pointer.
class PicturePanel : public QWidget {
    Q_OBJECT

public:
    PicturePanel(PanelLink &link, QWidget *parent);
    ~PicturePanel() override;

    // What the viewer's commands read and change; the panel repaints on update().
    std::optional<QImage> CurrentImage; // none until a picture is opened; empty if unreadable
    int Zoom = 1;
    double PanX = 0;
    double PanY = 0;
    bool MoveMode = true; // a drag pans; otherwise it selects a part to crop
    int PanelMessageMs = 4000;
    // How long the pointer stays over a full-screen picture without moving before it hides.
    int PointerHideMs = 2000;

    // The colour around and under the picture.
    void SetBackground(QColor colour);
    [[nodiscard]] QColor Background() const { return BackgroundColour; }

    // A picture decoded from its file in place of the one shown; a message said since it was
    // asked for goes in a while, over it.
    void ShowPicture(const PictureWithHalves &picture);
    // The full picture in place of the reduced copy shown; an empty one keeps the copy.
    void ShowFullPicture(const PictureWithHalves &full);
    // The shown file's new picture in place of its old one, the view kept: the same zoom, and
    // the pan at the same place in proportion when the size changed.
    void ReloadPicture(const PictureWithHalves &picture);
    // The panel shows no picture.
    void ClearPicture();
    // The shown picture and its halved copies, handed over while it is the one with cacheKey key
    // (not an animation's frame, nor turned, mirrored or cropped).
    [[nodiscard]] std::optional<PictureWithHalves> ReleasePicture(qint64 key);
    // Whether a picture with pixels is on the panel.
    [[nodiscard]] bool PictureShown() const { return CurrentImage && !CurrentImage->isNull(); }

    // Plays the picture shown when the file at path is animated, from the frame on the panel.
    void PlayAnimation(const QString &path);
    // Stops the animation at the frame shown, which stays as a still picture for commands.
    void StopAnimation();
    // Holds the animation while the picture cannot be seen.
    void SetAnimationPaused(bool paused);
    // The shown picture's animation, or null for a still picture or a stopped one.
    [[nodiscard]] Animation *ShownAnimation() const { return Playing.get(); }

    // A short message over the picture, until the next command or for a few seconds; over an
    // empty panel, until a picture shows.
    void ShowPanelMessage(const QString &text);
    // The message has been seen: it goes, unless the panel would be left empty.
    void ClearPanelMessage();
    // The message goes, whatever the panel shows.
    void DropPanelMessage();
    [[nodiscard]] const QString &PanelMessage() const { return Message; }

    // Shows the picture at its own pixels, the point under the panel's centre kept in place.
    void ZoomToPicturePixels();
    // Moves the view by a tenth of what shows (dx, dy: -1, 0 or 1 each).
    void PanByTenth(int dx, int dy);

    // What the panel shows now.
    [[nodiscard]] PanelView Image2View() const;
    void Image2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image2MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void Image2MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The wheel: steps through the folder, or with Ctrl zooms about the pointer.
    void Image2Wheel(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers, QPointF at);

    // While on (full screen), the pointer hides once it rests over the group; moving it brings
    // it back.
    void SetHidesIdlePointer(bool on);
    void PointerMoved();
    // Whether the pointer is still to hide once its rest is long enough.
    [[nodiscard]] bool PointerHidePending() const { return PointerTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ShowAnimationFrame(const QImage &frame);
    void HidePointer();
    void ShowPointer();

    PanelLink &Link;
    QColor BackgroundColour = Qt::white;
    PictureLevels Image2Levels; // halved copies of CurrentImage for painting it small
    std::unique_ptr<Animation> Playing;
    bool Dragging = false;      // a button went down on the panel and is not yet up
    bool PanButtonDown = false; // the drag pans whatever the mode (the middle button)
    QPoint PanMouse;            // the pointer's screen position at the last pan step
    QRectF SelectionRect;       // panel pixels; negative sides when dragged left or up
    WheelSteps StepWheel;       // the wheel's steps through the folder
    WheelSteps ZoomWheel;       // the wheel's zoom steps with Ctrl
    QString Message;
    QTimer MessageTimer;
    bool HidesIdlePointer = false;
    bool PointerHidden = false;
    QTimer PointerTimer;
};

} // namespace orrelin
