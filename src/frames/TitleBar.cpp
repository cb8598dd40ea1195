// SPDX-License-Identifier: MIT
// What the mouse does on the title bar: caption buttons, dragging the group, the skin menu.
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/FolderMenu.h"
#include "platform/FormGroup.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "toolbar/ViewerCommands.h"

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
    return int(std::clamp<qint64>(qint64(f.Left) + Middle->Width() + f.Right, INT_MIN, INT_MAX));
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

void TfrmTop::FormMouseDown(int x, int y)
{
    if (ButtonAt(x, y) != 0)
        return;
    const QPoint cursor = CursorPos();
    LastMouseX = cursor.x();
    LastMouseY = cursor.y();
    BarPressed = true;
}

void TfrmTop::FormMouseMove(int x, int y)
{
    const int n = ButtonAt(x, y);
    const auto renderAgain = [this] {
        if (Middle)
            RenderFrame(TitleBarWidth(), Middle->TopFrameHeight());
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
    if (BarPressed && !Timer1.isActive()) {
        // The group first catches up with the cursor's movement since the press, so it keeps
        // the pointer's offset from the press; then the window manager moves it where it can,
        // with its own edge resistance, snapping and workspaces, else the timer follows.
        Timer1Timer();
        if (Group().StartSystemMove())
            BarPressed = false;
        else
            Timer1.start();
    }
}

void TfrmTop::FormMouseUp(Qt::MouseButton button, int x, int y)
{
    BarPressed = false;
    // A release seen here is one the window manager did not take: a move it was asked for would
    // otherwise begin now, with the button up, and follow the pointer until the next click.
    Group().SystemMoveReleased();
    if (Timer1.isActive()) {
        // The last movement before the release counts: the group ends under the release.
        Timer1Timer();
        Timer1.stop();
    }
    if (!Middle)
        return;
    TfrmMiddle &m = *Middle;
    switch (ButtonAt(x, y)) {
    case 1:
        m.CloseGroup();
        break;
    case 2:
        m.MinimizeGroup();
        break;
    case 3:
        m.FitWindowToPicture();
        break;
    case 4:
        m.SetRolledUp(!m.RolledUp);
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

void TfrmTop::Timer1Timer()
{
    if (!Middle)
        return;
    const QPoint cursor = CursorPos();
    if (cursor == QPoint(LastMouseX, LastMouseY))
        return;
    const qint64 dx = qint64(cursor.x()) - LastMouseX, dy = qint64(cursor.y()) - LastMouseY;
    LastMouseX = cursor.x();
    LastMouseY = cursor.y();

    TfrmMiddle &m = *Middle;
    // Rolled up, only the title bar shows and keeps its own top: the hidden windows travel along
    // at height 0.
    FrameSizes f = m.CurrentFrames();
    std::optional<int> titleTop;
    if (m.RolledUp) {
        f.Top = Height();
        titleTop = int(std::clamp<qint64>(Top() + dy, INT_MIN, INT_MAX));
    }
    m.ApplyGroupRects(GroupRectsFor(
        SafeRect(m.Left() + dx, m.Top() + dy, m.Width(), m.RolledUp ? 0 : m.Height()), f, titleTop));

    for (FrameWindow *frame :
         std::initializer_list<FrameWindow *>{m.frmBottom, this, m.frmRight, m.frmLeft}) {
        if ((frame == this || !m.RolledUp) && !frame->NativeShown())
            frame->ShowNative();
    }
}

void TfrmTop::ShowSkinMenu()
{
    if (!Middle)
        return;
    const QString skins = FindInFolder(Middle->Options().ProgramFolder, QStringLiteral("Skins"));
    if (const auto folder = ChooseFolderAtCursor(ListSubfolders(skins)))
        DUMMY1Click(*folder);
}

void TfrmTop::DUMMY1Click(const QString &folder)
{
    if (Middle)
        Middle->SwitchSkin(QStringLiteral("Skins\\") + folder);
}

QString TfrmTop::ButtonToolTip(int n) const
{
    switch (n) {
    case 1:
        return CommandToolTip(QStringLiteral("close"));
    case 2:
        return QStringLiteral("Minimise");
    case 3:
        return QStringLiteral("Fit the window to the picture");
    case 4:
        return Middle && Middle->RolledUp ? QStringLiteral("Roll down") : QStringLiteral("Roll up");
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
    FormMouseDown(p.x(), p.y());
}

void TfrmTop::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseMove(p.x(), p.y());
}

void TfrmTop::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    FormMouseUp(event->button(), p.x(), p.y());
}

void TfrmTop::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FormDblClick();
}

} // namespace orrelin
