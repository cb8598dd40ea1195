// SPDX-License-Identifier: MIT
// What the mouse does on the title bar: caption buttons, dragging the group, the skin menu.
#include "frames/frmTop.h"
#include "platform/FolderMenu.h"
#include "platform/FormGroup.h"
#include "platform/Paths.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace orrelin {

int TfrmTop::TitleBarWidth() const
{
    if (!Middle)
        return Width();
    const FrameSizes f = Middle->CurrentFrames();
    return int(
        std::clamp<qint64>(qint64(f.Left) + Middle->MiddleBounds().width() + f.Right, INT_MIN, INT_MAX));
}

int TfrmTop::ButtonAt(int x, int y) const
{
    const int width = TitleBarWidth();
    for (int n = 1; n <= CaptionButtonCount; ++n) {
        const std::optional<QImage> image = ButtonImage(n);
        if (!image)
            continue;
        const QPoint origin = ButtonOrigin(n, width);
        const qint64 left = origin.x(), top = origin.y();
        if (!(left < x && x < left + image->width() && top < y && y < top + image->height()))
            continue;
        if (qAlpha(image->pixel(int(x - left), int(y - top))) != 0)
            return n;
    }
    return 0;
}

void TfrmTop::FormMouseDown(int x, int y, QPoint screen)
{
    if (ButtonAt(x, y) != 0)
        return;
    LastMouseX = screen.x();
    LastMouseY = screen.y();
    BarPressed = true;
}

void TfrmTop::FormMouseMove(int x, int y, QPoint screen)
{
    if (Following) {
        DragStep(screen);
        return;
    }
    const int n = ButtonAt(x, y);
    const auto renderAgain = [this] {
        if (Middle)
            RenderFrame(TitleBarWidth(), Middle->CurrentFrames().Top);
    };
    if (n != 0) {
        if (HoverButton != n) {
            HoverButton = n;
            renderAgain();
        }
        return;
    }
    if (HoverButton != 0) {
        HoverButton = 0;
        renderAgain();
    }
    if (BarPressed) {
        // The window manager moves the group where it can, with its own edge resistance,
        // snapping and workspaces, counting from the press; without one, or when it refuses,
        // the group follows the pointer itself.
        BarPressed = false;
        Following = !Group().StartSystemMove(QPoint(LastMouseX, LastMouseY));
        if (Following)
            DragStep(screen);
    }
}

void TfrmTop::FormMouseUp(Qt::MouseButton button, int x, int y, QPoint screen)
{
    BarPressed = false;
    // A release seen here is one the window manager did not take: a move it was asked for would
    // otherwise begin now, with the button up, and follow the pointer until the next click.
    Group().SystemMoveReleased();
    if (Following) {
        // The last movement before the release counts: the group ends under the release.
        DragStep(screen);
        Following = false;
    }
    if (!Middle)
        return;
    switch (ButtonAt(x, y)) {
    case 1:
        Middle->CloseGroup();
        break;
    case 2:
        Middle->MinimizeGroup();
        break;
    case 3:
        Middle->FitWindowToPicture();
        break;
    case 4:
        Middle->SetRolledUp(!Middle->IsRolledUp());
        break;
    default:
        if (button == Qt::RightButton)
            ShowSkinMenu();
        break;
    }
}

void TfrmTop::FormDblClick()
{
    if (Middle)
        Middle->MinimizeGroup();
}

void TfrmTop::DragStep(QPoint screen)
{
    if (!Middle || screen == QPoint(LastMouseX, LastMouseY))
        return;
    const qint64 dx = qint64(screen.x()) - LastMouseX, dy = qint64(screen.y()) - LastMouseY;
    LastMouseX = screen.x();
    LastMouseY = screen.y();
    Middle->MoveGroupBy(int(std::clamp<qint64>(dx, INT_MIN, INT_MAX)),
                        int(std::clamp<qint64>(dy, INT_MIN, INT_MAX)));
}

void TfrmTop::ShowSkinMenu()
{
    if (!Middle)
        return;
    const QString skins = FindInFolder(Middle->ProgramFolder(), QStringLiteral("Skins"));
    if (const auto folder = ChooseFolderAtCursor(ListSubfolders(skins)))
        DUMMY1Click(*folder);
}

void TfrmTop::DUMMY1Click(const QString &folder)
{
    if (Middle)
        Middle->SwitchSkin(folder);
}

QString TfrmTop::ButtonToolTip(int n) const
{
    switch (n) {
    case 1:
        return Middle ? Middle->CommandToolTip(QStringLiteral("close")) : QString();
    case 2:
        return QStringLiteral("Minimise");
    case 3:
        return QStringLiteral("Fit the window to the picture");
    case 4:
        return Middle && Middle->IsRolledUp() ? QStringLiteral("Roll down") : QStringLiteral("Roll up");
    default:
        return {};
    }
}

bool TfrmTop::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return FrameWindow::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int n = ButtonAt(help->pos().x(), help->pos().y());
    if (n == 0)
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), ButtonToolTip(n), this);
    return true;
}

void TfrmTop::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseDown(p.x(), p.y(), event->globalPosition().toPoint());
}

void TfrmTop::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseMove(p.x(), p.y(), event->globalPosition().toPoint());
}

void TfrmTop::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseUp(event->button(), p.x(), p.y(), event->globalPosition().toPoint());
}

void TfrmTop::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FormDblClick();
}

} // namespace orrelin
