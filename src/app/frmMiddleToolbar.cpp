// SPDX-License-Identifier: MIT
// The middle window's toolbar: the button set, its painting, hover, clicks and the set menu.
#include "app/ViewerCommands.h"
#include "app/frmMiddle.h"
#include "platform/FolderMenu.h"
#include "platform/Paths.h"
#include "skin/SkinThreads.h"
#include "toolbar/ButtonSet.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarRules.h"

#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <set>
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

// Which of the toolbar's buttons show at its current width, and where the overflow button is.
ToolbarFit FitOf(const TfrmMiddle &middle)
{
    std::vector<ToolbarSlot> slots;
    slots.reserve(middle.ButtonList.size());
    for (const auto &button : middle.ButtonList)
        slots.push_back({button->Rect(), !CommandTitle(button->Action).isEmpty()});
    return FitToolbar(slots, middle.Toolbar->size());
}

bool IsHidden(const TfrmMiddle &middle, const ToolbarFit &fit, const TSkinButton &button)
{
    for (std::size_t i = 0; i < middle.ButtonList.size(); ++i) {
        if (middle.ButtonList[i].get() == &button)
            return fit.Hidden[i];
    }
    return false;
}

// The menu of the commands whose buttons the toolbar has no room for, below the overflow
// button; the chosen one runs as a click on its button would.
void ShowMoreCommands(TfrmMiddle &middle, const ToolbarFit &fit)
{
    QMenu menu(middle.Toolbar);
    std::set<QString> listed; // a set may carry one command on several buttons
    const QImage background = middle.ToolbarBackground.value_or(QImage());
    for (std::size_t i = 0; i < middle.ButtonList.size(); ++i) {
        const TSkinButton &button = *middle.ButtonList[i];
        QString title = CommandTitle(button.Action);
        if (!fit.Hidden[i] || title.isEmpty() || !listed.insert(AsciiLower(button.Action)).second)
            continue;
        // The picture the button would show in the active look: a mode button shows its mode.
        const QImage &picture =
            button.Selected && !button.SelectedImage.isNull() ? button.SelectedImage : button.NormalImage;
        title.replace(u'&', QStringLiteral("&&"));
        // The action's name rides along: the set could change while the menu is open.
        menu.addAction(QIcon(QPixmap::fromImage(MenuPicture(picture, background))), title)
            ->setData(button.Action);
    }
    if (menu.isEmpty())
        return;
    // Hanging from the button's lower right corner; Qt keeps it on the screen.
    QPoint at = middle.Toolbar->mapToGlobal(QPoint(fit.More.right() + 1, fit.More.bottom() + 1));
    at.rx() -= menu.sizeHint().width();
    const QAction *chosen = menu.exec(at);
    if (!chosen)
        return;
    const QString action = chosen->data().toString();
    RunViewerCommand(middle, action);
}

} // namespace

void TfrmMiddle::LoadButtonSet()
{
    ApplyButtonSet(*ReadButtonSet(FindInFolder(Start.ProgramFolder, ButtonSetDir)));
}

void TfrmMiddle::ApplyButtonSet(const ButtonSet &set)
{
    ButtonList.clear();
    if (set.ToolbarHeight)
        SetToolbarHeight(*set.ToolbarHeight);
    for (const ButtonDescription &description : set.Buttons) {
        auto button = std::make_unique<TSkinButton>(this);
        button->Action = description.Action;
        button->X = description.X;
        button->Y = description.Y;
        button->Width = description.Width;
        button->Height = description.Height;
        button->NormalImage = description.NormalImage;
        button->MouseOverImage = description.MouseOverImage;
        button->InactiveImage = description.InactiveImage;
        button->SelectedImage = description.SelectedImage;
        if (bool inMoveMode = false; IsModeAction(AsciiLower(button->Action), inMoveMode))
            button->Selected = inMoveMode ? MoveMode : !MoveMode;
        ButtonList.push_back(std::move(button));
    }
}

void TfrmMiddle::SwitchButtonSet(const QString &buttonSetDir)
{
    // A read asked for earlier runs to its end on its own; its set is dropped.
    PendingButtonSet = std::make_unique<QFutureWatcher<std::shared_ptr<const ButtonSet>>>();
    auto *watcher = PendingButtonSet.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, buttonSetDir] {
        if (watcher != PendingButtonSet.get())
            return;
        const std::shared_ptr<const ButtonSet> set = watcher->result();
        // Gone after this turn of the event loop: the watcher is still reporting.
        PendingButtonSet.release()->deleteLater();
        ButtonSetDir = buttonSetDir;
        ApplyButtonSet(*set);
        Toolbar->update();
    });
    watcher->setFuture(QtConcurrent::run(&SkinThreads(), [programFolder = Start.ProgramFolder, buttonSetDir] {
        return ReadButtonSet(FindInFolder(programFolder, buttonSetDir));
    }));
}

TSkinButton *TfrmMiddle::ToolbarButtonAt(int x, int y) const
{
    const ToolbarFit fit = FitOf(*this);
    if (fit.More.contains(x, y))
        return nullptr;
    for (std::size_t i = 0; i < ButtonList.size(); ++i) {
        const auto &button = ButtonList[i];
        if (fit.Hidden[i])
            continue;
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
    const ToolbarFit fit = FitOf(*this);
    QPainter painter(&ToolbarCanvas);
    for (std::size_t i = 0; i < ButtonList.size(); ++i) {
        TSkinButton &button = *ButtonList[i];
        if (fit.Hidden[i])
            button.MouseOver = false; // the pointer cannot be over a button that is not there
        else
            button.DrawState(painter, button.Rect());
    }
    if (fit.More.isEmpty())
        MoreHover = false;
    else
        DrawMoreButton(painter, fit.More, *ToolbarBackground,
                       !IsActive ? MoreLook::Inactive : (MoreHover ? MoreLook::Hovered : MoreLook::Normal));
}

void TfrmMiddle::DrawButtonAtOnce(const TSkinButton &button)
{
    // The composed toolbar is this window's device context: the button's background is put
    // back first, so a new state never blends over the old one, and only its rectangle is shown.
    if (ToolbarCanvas.size() != Toolbar->size())
        ComposeToolbar();
    // A hidden button's place belongs to the buttons before it and to the overflow button.
    if (ToolbarCanvas.isNull() || IsHidden(*this, FitOf(*this), button))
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
    // The overflow button takes the look too.
    if (const QRect more = FitOf(*this).More; !more.isEmpty())
        Toolbar->repaint(more);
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
        if (MoreHover) {
            MoreHover = false;
            Toolbar->repaint(FitOf(*this).More);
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
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (const QRect more = FitOf(*this).More; more.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), QStringLiteral("More commands"), Toolbar, more);
            return true;
        }
        const TSkinButton *hit = ToolbarButtonAt(help->pos().x(), help->pos().y());
        const QString text = hit ? CommandToolTip(hit->Action) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, Toolbar, hit->Rect());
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
    if (hit != hover) {
        if (hover) {
            hover->MouseOver = false;
            hover->DrawToDC();
        }
        if (hit) {
            hit->MouseOver = true;
            hit->DrawToDC();
        }
    }
    const QRect more = FitOf(*this).More;
    if (more.contains(x, y) != MoreHover) {
        MoreHover = !MoreHover;
        Toolbar->repaint(more);
    }
}

void TfrmMiddle::ToolbarMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton) {
        if (const ToolbarFit fit = FitOf(*this); fit.More.contains(x, y))
            ShowMoreCommands(*this, fit);
        else if (const TSkinButton *hit = ToolbarButtonAt(x, y))
            hit->ExecuteAction();
        return;
    }
    if (const auto folder = ChooseFolderAtCursor(
            ListSubfolders(FindInFolder(Start.ProgramFolder, QStringLiteral("Buttons")))))
        DUMMYITEM1Click(*folder);
}

void TfrmMiddle::DUMMYITEM1Click(const QString &folder)
{
    SwitchButtonSet(QStringLiteral("Buttons\\") + folder);
}

} // namespace orrelin
