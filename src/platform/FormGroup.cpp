// SPDX-License-Identifier: MIT
#include "platform/FormGroup.h"

#include "platform/CompositorWatch.h"
#include "platform/Form.h"
#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <limits>
#include <utility>

namespace orrelin {

namespace {

// The bounding rectangle of a and b, made wide and kept within int: sides from skins and drags
// can be huge.
QRect Union(const QRect &a, const QRect &b)
{
    if (a.isEmpty())
        return b;
    const qint64 left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
    const qint64 right = std::max(qint64(a.x()) + a.width(), qint64(b.x()) + b.width());
    const qint64 bottom = std::max(qint64(a.y()) + a.height(), qint64(b.y()) + b.height());
    return SafeRect(left, top, right - left, bottom - top);
}

// The part of rect a window system can hold: Qt gives no widget more than QWIDGETSIZE_MAX.
QRect Holdable(const QRect &rect)
{
    return QRect(rect.topLeft(), rect.size().boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
}

constexpr size_t RequestsKept = 16;

} // namespace

FormGroup::FormGroup()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), Compositing(new CompositorWatch(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(0, 0);
}

FormGroup::~FormGroup()
{
    // The members go first, while the list they leave still exists.
    Closing = true;
    while (!Members.empty())
        delete Members.back();
}

void FormGroup::Join(Form &form)
{
    if (Members.empty()) {
        form.installEventFilter(this);
        setWindowTitle(form.windowTitle());
        setFocusProxy(&form);
    }
    Members.push_back(&form);
}

void FormGroup::Leave(Form &form)
{
    const auto it = std::find(Members.begin(), Members.end(), &form);
    if (it == Members.end())
        return;
    if (it == Members.begin()) {
        form.removeEventFilter(this);
        setFocusProxy(nullptr);
        // Without its founder the group has nothing to show; it goes with the founder.
        Closing = true;
        hide();
    }
    Members.erase(it);
    if (!Closing)
        Sync();
}

void FormGroup::Resume()
{
    if (Deferrals > 0 && --Deferrals == 0)
        Sync();
}

void FormGroup::Sync()
{
    if (Deferrals > 0 || Closing)
        return;
    QRect covered;
    for (const Form *form : Members) {
        if (form->MapsNatively())
            covered = Union(covered, form->BoundsRect());
    }
    // Nothing shows before the founder does: the frames are placed while the program starts.
    const bool founderShown =
        !Members.empty() && (Members.front()->Visible() || Members.front()->NativeShown());
    if (covered.isEmpty() || !founderShown) {
        Covered = QRect();
        for (Form *form : Members) {
            if (form->isVisibleTo(this))
                form->setVisible(false);
        }
        if (isVisible())
            hide();
        return;
    }

    QRegion shape;
    for (Form *form : Members) {
        if (!form->MapsNatively()) {
            if (form->isVisibleTo(this))
                form->setVisible(false);
            continue;
        }
        const QRect bounds = form->BoundsRect();
        const QRect at = Holdable(SafeRect(qint64(bounds.x()) - covered.x(), qint64(bounds.y()) - covered.y(),
                                           bounds.width(), bounds.height()));
        form->setGeometry(at);
        if (!form->isVisibleTo(this))
            form->setVisible(true);
        shape += form->InputRegion().translated(at.topLeft());
    }

    const QRect native = Holdable(covered);
    if (native != geometry() || !Covered.isValid()) {
        Requested.push_back(native.topLeft());
        if (Requested.size() > RequestsKept)
            Requested.erase(Requested.begin());
        setGeometry(native);
    }
    Covered = covered;
    if (shape != ShapeRegion || !ShapeSet) {
        ShapeRegion = shape;
        // Qt's offscreen platform has no window shapes and says so at every change. The shape
        // goes to the window, not the widget: a widget's mask also stops its painting outside,
        // and pixels left there would show their old content when a roll, full screen or a
        // shrink moves the shape over them.
        if (QGuiApplication::platformName() != u"offscreen") {
            if (!windowHandle())
                create();
            windowHandle()->setMask(shape);
        }
        ShapeSet = true;
    }
    if (!isVisible()) {
        // A window minimised before it went off the screen would come back iconic.
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
}

bool FormGroup::StartSystemMove(QPoint pressedAt)
{
    if (!windowHandle() || !isVisible())
        return false;
    // Not an X11 window manager's move: a Wayland compositor's, through Qt, which counts from
    // the press it saw.
    if (!SystemMoveSupported()) {
        MovingBySystem = windowHandle()->startSystemMove();
        return MovingBySystem;
    }
    // The manager moves the window by the pointer's travel from the point we give, counted from
    // where the window stands now: the press, with the window not yet moved, makes the first
    // motion count too, and asks for no placement the manager's constraints could refuse.
    const qreal ratio = devicePixelRatioF();
    const QPoint root(qRound(pressedAt.x() * ratio), qRound(pressedAt.y() * ratio));
    MovingBySystem = orrelin::StartSystemMove(winId(), root);
    return MovingBySystem;
}

void FormGroup::SystemMoveReleased()
{
    if (MovingBySystem) {
        CancelSystemMoveResize(winId());
        EndSystemMove();
    }
}

void FormGroup::EndSystemMove()
{
    if (std::exchange(MovingBySystem, false))
        Q_EMIT SystemMoveEnded();
}

void FormGroup::Moved(QPoint at)
{
    const auto it = std::find(Requested.begin(), Requested.end(), at);
    if (it != Requested.end()) {
        // News of a request of ours: the newest confirms it; an older one is late and stale.
        if (it + 1 == Requested.end())
            Requested.assign(1, at);
        return;
    }
    if (Covered.isEmpty() || !isVisible())
        return;
    const QPoint delta = at - Covered.topLeft();
    if (delta.isNull())
        return;
    for (Form *form : Members)
        form->FollowNativeMove(delta);
    Covered.translate(delta);
    Requested.assign(1, at);
}

bool FormGroup::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
        // A manager that maximises moves and sizes the window at once: that is no move of the
        // group, which the next sync puts back where and as it was.
        if (geometry().size() == Holdable(Covered).size())
            Moved(geometry().topLeft());
        else
            QMetaObject::invokeMethod(this, &FormGroup::Sync, Qt::QueuedConnection);
        break;
    case QEvent::Show:
    case QEvent::WindowStateChange:
        // Restored or shown from outside (a taskbar, showNormal): the window shows what the
        // forms show, and not at all when none does.
        QMetaObject::invokeMethod(this, &FormGroup::Sync, Qt::QueuedConnection);
        // A manager that maximises all the same is told no: the group keeps its place and size.
        if (windowState() & Qt::WindowMaximized)
            setWindowState(windowState() & ~Qt::WindowMaximized);
        if (event->type() == QEvent::WindowStateChange && !Members.empty()) {
            QWindowStateChangeEvent toFounder(static_cast<QWindowStateChangeEvent *>(event)->oldState());
            QCoreApplication::sendEvent(Members.front(), &toFounder);
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
    case QEvent::WindowActivate:
        EndSystemMove();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool FormGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (!Members.empty() && watched == Members.front()) {
        if (event->type() == QEvent::WindowTitleChange)
            setWindowTitle(Members.front()->windowTitle());
        else if (event->type() == QEvent::WindowIconChange)
            setWindowIcon(Members.front()->windowIcon());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orrelin
