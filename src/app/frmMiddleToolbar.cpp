// SPDX-License-Identifier: MIT
// The middle window's toolbar: the button set, its painting, hover, clicks and the set menu.
#include "app/frmMiddle.h"
#include "platform/FolderMenu.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarRules.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace orrelin {

namespace {

bool IsModeAction(const QString &lowered, bool &selectedInMoveMode)
{
    if (lowered == u"movemode") {
        selectedInMoveMode = true;
        return true;
    }
    if (lowered == u"selectmode") {
        selectedInMoveMode = false;
        return true;
    }
    return false;
}

} // namespace

void TfrmMiddle::LoadButtonSet()
{
    const IniFile ini(
        FindInFolder(FindInFolder(Start.ProgramFolder, ButtonSetDir), QStringLiteral("values.ini")));
    ButtonList.clear();
    const int declared = ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("NumOfButtons"), 0);
    SetToolbarHeight(
        ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("ToolbarHeight"), ToolbarHeight()));
    for (const int i : DescribedButtons(ini, declared)) {
        auto button = std::make_unique<TSkinButton>(this);
        button->LoadFromIni(QStringLiteral("Button-%1").arg(i), ini);
        if (bool inMoveMode = false; IsModeAction(AsciiLower(button->Action), inMoveMode))
            button->Selected = inMoveMode ? MoveMode : !MoveMode;
        ButtonList.push_back(std::move(button));
    }
}

TSkinButton *TfrmMiddle::ToolbarButtonAt(int x, int y) const
{
    for (const auto &button : ButtonList) {
        // Both edges count: the rectangle spans Width + 1 columns and Height + 1 rows.
        const qint64 right = qint64(button->X) + button->Width, bottom = qint64(button->Y) + button->Height;
        if (x >= button->X && x <= right && y >= button->Y && y <= bottom &&
            button->HitTest(x - button->X, y - button->Y))
            return button.get();
    }
    return nullptr;
}

const QImage &TfrmMiddle::FittedToolbarBackground()
{
    const QSize size = Toolbar->size();
    if (!ToolbarBackground || ToolbarBackground->size() != size)
        ToolbarBackground = MakeToolbarBackground(SkinBackground, size);
    return *ToolbarBackground;
}

void TfrmMiddle::ComposeToolbar()
{
    ToolbarCanvas = FittedToolbarBackground().copy();
    if (ToolbarCanvas.isNull())
        return;
    QPainter painter(&ToolbarCanvas);
    for (const auto &button : ButtonList)
        button->DrawState(painter, button->Rect());
}

void TfrmMiddle::DrawButtonAtOnce(const TSkinButton &button)
{
    // The composed toolbar is this window's device context: the button's background is put
    // back first, so a new state never blends over the old one, and only its rectangle is shown.
    if (ToolbarCanvas.size() != Toolbar->size())
        ComposeToolbar();
    if (ToolbarCanvas.isNull())
        return;
    QPainter painter(&ToolbarCanvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect rect = button.Rect();
    // Only the part on the toolbar: Qt's point overload of drawImage overflows for a button
    // placed at the far end of int.
    const QRect onToolbar = rect & ToolbarCanvas.rect();
    if (ToolbarBackground && !onToolbar.isEmpty())
        painter.drawImage(onToolbar.topLeft(), *ToolbarBackground, onToolbar);
    else if (!onToolbar.isEmpty())
        painter.fillRect(onToolbar, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    button.DrawState(painter, rect);
    painter.end();
    ToolbarShowsCanvas = true;
    Toolbar->repaint(rect);
    ToolbarShowsCanvas = false;
}

void TfrmMiddle::RedrawButtons()
{
    for (const auto &button : ButtonList)
        button->DrawToDC();
}

void TfrmMiddle::UpdateModeButtons()
{
    for (const auto &button : ButtonList) {
        if (bool inMoveMode = false; IsModeAction(AsciiLower(button->Action), inMoveMode)) {
            button->Selected = inMoveMode ? MoveMode : !MoveMode;
            button->DrawToDC();
        }
    }
}

bool TfrmMiddle::ToolbarWindowProc(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        for (const auto &button : ButtonList) {
            if (button->MouseOver) {
                button->MouseOver = false;
                button->DrawToDC();
            }
        }
        return true;
    case QEvent::Paint: {
        if (!ToolbarShowsCanvas)
            ComposeToolbar();
        QPainter painter(Toolbar);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, ToolbarCanvas);
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        ToolbarMouseMove(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        ToolbarMouseUp(mouse->button(), mouse->position().toPoint().x(), mouse->position().toPoint().y());
        return false;
    }
    default:
        return false;
    }
}

void TfrmMiddle::ToolbarMouseMove(int x, int y)
{
    TSkinButton *hit = ToolbarButtonAt(x, y);
    const auto hovered =
        std::find_if(ButtonList.begin(), ButtonList.end(), [](const auto &b) { return b->MouseOver; });
    TSkinButton *hover = hovered == ButtonList.end() ? nullptr : hovered->get();
    if (hit == hover)
        return;
    if (hover) {
        hover->MouseOver = false;
        hover->DrawToDC();
    }
    if (hit) {
        hit->MouseOver = true;
        hit->DrawToDC();
    }
}

void TfrmMiddle::ToolbarMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton) {
        if (const TSkinButton *hit = ToolbarButtonAt(x, y))
            hit->ExecuteAction();
        return;
    }
    if (const auto folder = ChooseFolderAtCursor(
            ListSubfolders(FindInFolder(Start.ProgramFolder, QStringLiteral("Buttons")))))
        DUMMYITEM1Click(*folder);
}

void TfrmMiddle::DUMMYITEM1Click(const QString &folder)
{
    ButtonSetDir = QStringLiteral("Buttons\\") + folder;
    LoadButtonSet();
    Toolbar->update();
}

} // namespace orrelin
