// SPDX-License-Identifier: MIT
#include "view/PicturePanel.h"

#include "picture/Animation.h"
#include "platform/StartupTrace.h"
#include "view/PanelLink.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>
#include <utility>

namespace orrelin {

PicturePanel::PicturePanel(PanelLink &link, QWidget *parent) : QWidget(parent), Link(link)
{
    setObjectName(QStringLiteral("Image2"));
    // The panel composes all of its pixels itself: nothing is ever erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    MessageTimer.setSingleShot(true);
    connect(&MessageTimer, &QTimer::timeout, this, &PicturePanel::ClearPanelMessage);
    PointerTimer.setSingleShot(true);
    connect(&PointerTimer, &QTimer::timeout, this, &PicturePanel::HidePointer);
}

PicturePanel::~PicturePanel()
{
    ShowPointer();
}

void PicturePanel::SetBackground(QColor colour)
{
    BackgroundColour = colour;
    // An empty panel shows nothing but the colour, so it takes the new one at once.
    if (!CurrentImage)
        update();
}

void PicturePanel::ShowPicture(const PictureWithHalves &picture)
{
    CurrentImage = picture.Picture;
    Image2Levels.Adopt(*CurrentImage, picture.Halves);
    // Said since it was asked for ("moved to the trash"): it goes in a while, over the picture.
    if (!Message.isEmpty())
        MessageTimer.start(PanelMessageMs);
}

void PicturePanel::ShowFullPicture(const PictureWithHalves &full)
{
    if (!full.Picture.isNull()) {
        CurrentImage = full.Picture;
        Image2Levels.Adopt(*CurrentImage, full.Halves);
    } else {
        // Same view, sharper source: the halved copies of the reduced one no longer apply.
        Image2Levels.Clear();
    }
    update();
}

void PicturePanel::ReloadPicture(const PictureWithHalves &picture)
{
    const QSize before = CurrentImage ? CurrentImage->size() : QSize();
    const QSize after = picture.Picture.size();
    if (!before.isEmpty() && before != after) {
        PanX = PanX * after.width() / before.width();
        PanY = PanY * after.height() / before.height();
    }
    StopAnimation();
    CurrentImage = picture.Picture;
    Image2Levels.Adopt(*CurrentImage, picture.Halves);
    update();
}

void PicturePanel::ClearPicture()
{
    StopAnimation();
    CurrentImage.reset();
    Image2Levels.Clear();
    update();
}

std::optional<PictureWithHalves> PicturePanel::ReleasePicture(qint64 key)
{
    if (!CurrentImage || CurrentImage->cacheKey() != key)
        return std::nullopt;
    return PictureWithHalves{*CurrentImage, Image2Levels.Release(*CurrentImage)};
}

void PicturePanel::PlayAnimation(const QString &path)
{
    Playing.reset();
    // The first frame is on the panel: an animation only ever follows a picture that opened.
    if (path.isEmpty() || !PictureShown())
        return;
    Playing = std::make_unique<Animation>(path);
    connect(Playing.get(), &Animation::FrameShown, this, &PicturePanel::ShowAnimationFrame);
    // A still picture has nothing to play: its animation goes once that is known. One that
    // played to its end stays, ended, on its last frame.
    connect(Playing.get(), &Animation::Finished, this, [this, animation = Playing.get()] {
        if (Playing.get() == animation && !animation->Animated())
            Playing.release()->deleteLater();
    });
}

void PicturePanel::StopAnimation()
{
    Playing.reset();
}

void PicturePanel::SetAnimationPaused(bool paused)
{
    if (Playing)
        Playing->SetPaused(paused);
}

void PicturePanel::ShowAnimationFrame(const QImage &frame)
{
    Link.JoinFullPicture();
    CurrentImage = frame;
    // The halved copies were made from the frame before.
    Image2Levels.Clear();
    update();
}

void PicturePanel::ShowPanelMessage(const QString &text)
{
    Message = text;
    // Over an empty panel it is all there is to see: it stays until a picture takes its place.
    if (PictureShown())
        MessageTimer.start(PanelMessageMs);
    else
        MessageTimer.stop();
    update();
}

void PicturePanel::ClearPanelMessage()
{
    if (PictureShown())
        DropPanelMessage();
}

void PicturePanel::DropPanelMessage()
{
    MessageTimer.stop();
    if (Message.isEmpty())
        return;
    Message.clear();
    update();
}

void PicturePanel::ZoomToPicturePixels()
{
    if (!CurrentImage)
        return;
    // The panel's own pixels are device pixels: a point of a high-density screen holds several.
    const int zoom =
        ZoomForPicturePixels(CurrentImage->size(), (QSizeF(size()) * devicePixelRatioF()).toSize());
    const QPointF pan = PanAfterZoom(QPointF(PanX, PanY), QPointF(width() / 2.0, height() / 2.0), size(),
                                     CurrentImage->size(), Zoom, zoom);
    PanX = pan.x();
    PanY = pan.y();
    Zoom = zoom;
    update();
}

void PicturePanel::PanByTenth(int dx, int dy)
{
    if (!CurrentImage)
        return;
    const QPointF pan = orrelin::PanByTenth(QPointF(PanX, PanY), dx, dy, CurrentImage->size(), Zoom);
    PanX = pan.x();
    PanY = pan.y();
    update();
}

PanelView PicturePanel::Image2View() const
{
    PanelView view;
    view.Panel = size();
    view.Ratio = devicePixelRatioF();
    view.Background = BackgroundColour;
    if (CurrentImage) {
        view.Picture = &*CurrentImage;
        view.Source = SourceRect(CurrentImage->size(), PanX, PanY, Zoom);
    }
    if (Dragging && !MoveMode && !PanButtonDown)
        view.Selection = NormalisedSelection(SelectionRect);
    view.Message = Message;
    return view;
}

void PicturePanel::paintEvent(QPaintEvent *)
{
    // Qt's backing store is the off-screen picture: the whole panel is composed there, with
    // nothing erased first, and reaches the screen in one piece.
    if (Link.IsRolling())
        return;
    TraceStartup("first paint of the picture panel begins");
    QPainter painter(this);
    PaintPanel(painter, Image2View(), Image2Levels);
    TraceStartup("first paint of the picture panel ends");
    Link.PanelPainted();
}

void PicturePanel::resizeEvent(QResizeEvent *)
{
    repaint();
}

void PicturePanel::wheelEvent(QWheelEvent *event)
{
    Image2Wheel(event->angleDelta(), event->pixelDelta(), event->modifiers(), event->position());
}

void PicturePanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Link.RunViewerCommand(QStringLiteral("fullscreen"));
    else
        mousePressEvent(event);
}

void PicturePanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Image2MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void PicturePanel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Image2MouseMove(event->modifiers(), at.x(), at.y());
}

void PicturePanel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The file's menu opens first; a right-button selection is cropped when it has closed.
    if (event->button() == Qt::RightButton) {
        // Closing the menu can bring a synthetic mouse move; the selection is what it was at
        // the release.
        const QRectF selection = SelectionRect;
        Link.Image2ContextPopup(std::nullopt);
        SelectionRect = selection;
    }
    Image2MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void PicturePanel::Image2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    ClearPanelMessage();
    Dragging = true;
    // The middle button pans in either mode, so a selection need not wait for a change of mode.
    PanButtonDown = button == Qt::MiddleButton;
    // On the screen, not the panel: the panel's own pixels move under the pointer as it pans.
    PanMouse = mapToGlobal(QPoint(x, y));
    SelectionRect = QRectF(x, y, 0, 0);
}

void PicturePanel::Image2MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (!Dragging)
        return;
    Link.JoinFullPicture();
    if (!CurrentImage)
        return;
    if (MoveMode || PanButtonDown) {
        const QPoint pointer = mapToGlobal(QPoint(x, y));
        const QPointF pan = PanAfterMove(QPointF(PanX, PanY), pointer - PanMouse, CurrentImage->size(), Zoom);
        PanX = pan.x();
        PanY = pan.y();
        PanMouse = pointer;
    } else {
        SelectionRect.setWidth(x - SelectionRect.x());
        SelectionRect.setHeight(y - SelectionRect.y());
    }
    update();
}

void PicturePanel::Image2MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (!Dragging)
        return;
    Dragging = false;
    const bool panned = std::exchange(PanButtonDown, false);
    if (MoveMode || panned)
        return;
    Link.JoinFullPicture();
    const QRectF selection = NormalisedSelection(SelectionRect);
    if (selection.width() == 0 || selection.height() == 0 || !CurrentImage) {
        // No crop: take the overlay of the drag away.
        update();
        return;
    }
    // The crop keeps the frame shown.
    StopAnimation();
    PanelView view = Image2View();
    view.Selection.reset();
    CurrentImage = CropPanel(view, selection, Image2Levels);
    PanX = 0;
    PanY = 0;
    Link.PictureCropped(CurrentImage->size());
    update();
}

void PicturePanel::Image2Wheel(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers,
                               QPointF at)
{
    ClearPanelMessage();
    if (modifiers & Qt::ControlModifier) {
        const int steps = ZoomWheel.Add(angleDelta, pixelDelta);
        if (steps == 0)
            return;
        Link.JoinFullPicture();
        // Like the zoom buttons, it holds the frame shown.
        StopAnimation();
        int zoom = Zoom;
        for (int n = 0; n < std::abs(steps); ++n)
            zoom = steps > 0 ? ZoomedIn(zoom) : ZoomedOut(zoom);
        if (CurrentImage) {
            const QPointF pan =
                PanAfterZoom(QPointF(PanX, PanY), at, size(), CurrentImage->size(), Zoom, zoom);
            PanX = pan.x();
            PanY = pan.y();
        }
        Zoom = zoom;
        update();
        return;
    }
    // Away from the user goes back, toward the user onward, as a page scrolls.
    const int steps = StepWheel.Add(angleDelta, pixelDelta);
    for (int n = 0; n < std::abs(steps); ++n)
        Link.RunViewerCommand(steps > 0 ? QStringLiteral("prev") : QStringLiteral("next"));
}

void PicturePanel::SetHidesIdlePointer(bool on)
{
    HidesIdlePointer = on;
    setMouseTracking(on);
    if (on) {
        PointerMoved();
        return;
    }
    PointerTimer.stop();
    ShowPointer();
}

void PicturePanel::PointerMoved()
{
    if (!HidesIdlePointer)
        return;
    ShowPointer();
    PointerTimer.start(PointerHideMs);
}

void PicturePanel::HidePointer()
{
    if (!HidesIdlePointer || PointerHidden)
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    PointerHidden = true;
}

void PicturePanel::ShowPointer()
{
    if (!PointerHidden)
        return;
    PointerHidden = false;
    QGuiApplication::restoreOverrideCursor();
}

} // namespace orrelin
