// SPDX-License-Identifier: MIT
#include "toolbar/ToolbarPanel.h"

#include "platform/FolderMenu.h"
#include "platform/Paths.h"
#include "skin/Skin.h"
#include "skin/SkinThreads.h"
#include "toolbar/ButtonSet.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarLink.h"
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

namespace orrelin {

namespace {

// Lays the buttons of a set over the skin's background and answers the pointer. ComposeToolbar
// paints the whole toolbar into a canvas that paintEvent puts on the screen, while
// DrawButtonAtOnce patches a single button into that canvas and shows it without composing again.
// Painting, hit testing and the overflow menu all ask FitOf, so they agree on what is hidden at
// the current width. A button's flags must change before its DrawToDC, since the picture is picked
// from them. A set read in the background is applied on the GUI thread, where it replaces
// ButtonList whole.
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
ToolbarFit FitOf(const ToolbarPanel &toolbar)
{
    std::vector<ToolbarSlot> slots;
    slots.reserve(toolbar.ButtonList.size());
    // One slot per button in list order, so Hidden[i] of the result speaks of ButtonList[i]. An
    // action without a title counts as running no command.
    for (const auto &button : toolbar.ButtonList)
        slots.push_back({button->Rect(), !toolbar.Middle->CommandTitle(button->Action).isEmpty()});
    return FitToolbar(slots, toolbar.size());
}

bool IsHidden(const ToolbarPanel &toolbar, const ToolbarFit &fit, const TSkinButton &button)
{
    for (std::size_t i = 0; i < toolbar.ButtonList.size(); ++i) {
        if (toolbar.ButtonList[i].get() == &button)
            return fit.Hidden[i];
    }
    return false;
}

} // namespace

ToolbarPanel::ToolbarPanel(QWidget *parent, ToolbarLink *middle) : QWidget(parent), Middle(middle)
{
    setObjectName(QStringLiteral("Toolbar"));
    // It composes all of its pixels itself: nothing is ever erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

ToolbarPanel::~ToolbarPanel() = default;

void ToolbarPanel::SetSkinBackground(const SkinImage &background)
{
    SkinBackground = background.Picture;
    SkinBackgroundDouble = background.Double;
    // Both fitted backgrounds are otherwise remade only when the size changes, so without this the
    // old skin would stay at an unchanged size.
    ToolbarBackground.reset();
    DenseBackground = QImage();
}

int ToolbarPanel::DenseRatio() const
{
    if (devicePixelRatioF() < 2)
        return 1;
    const bool dense = !SkinBackgroundDouble.isNull() ||
                       std::any_of(ButtonList.begin(), ButtonList.end(),
                                   [](const auto &button) { return button->HasDoubleDensity(); });
    return dense ? 2 : 1;
}

void ToolbarPanel::SetToolbarHeight(int height)
{
    // Stored first, so that ToolbarHeight() already gives the new value while the window lays out
    // its panels.
    Height = height;
    Middle->ToolbarHeightChanged();
}

void ToolbarPanel::LoadButtonSet()
{
    ApplyButtonSet(*ReadButtonSet(FindInFolder(Middle->ProgramFolder(), ButtonSetDir)));
}

void ToolbarPanel::ApplyButtonSet(const ButtonSet &set)
{
    if (set.ToolbarHeight)
        SetToolbarHeight(*set.ToolbarHeight);
    const bool moveMode = Middle->IsMoveMode();
    // Destroys the old buttons: a TSkinButton pointer taken from ToolbarButtonAt must not be kept
    // across this call.
    ButtonList.clear();
    for (const ButtonDescription &description : set.Buttons) {
        auto button = std::make_unique<TSkinButton>(Middle);
        button->Action = description.Action;
        button->X = description.X;
        button->Y = description.Y;
        button->Width = description.Width;
        button->Height = description.Height;
        button->NormalImage = description.NormalImage;
        button->MouseOverImage = description.MouseOverImage;
        button->InactiveImage = description.InactiveImage;
        button->SelectedImage = description.SelectedImage;
        button->NormalDouble = description.NormalDouble;
        button->MouseOverDouble = description.MouseOverDouble;
        button->InactiveDouble = description.InactiveDouble;
        button->SelectedDouble = description.SelectedDouble;
        // In move mode a "MoveMode" button starts selected and a "SelectMode" one does not; in
        // select mode it is the other way round. Other actions keep Selected false.
        if (bool inMoveMode = false; IsModeAction(AsciiLower(button->Action), inMoveMode))
            button->Selected = inMoveMode ? moveMode : !moveMode;
        ButtonList.push_back(std::move(button));
    }
}

TSkinButton *ToolbarPanel::ToolbarButtonAt(int x, int y) const
{
    const ToolbarFit fit = FitOf(*this);
    // Tested before the list, as the overflow button is drawn over the buttons and takes the
    // pointer first.
    if (fit.More.contains(x, y))
        return nullptr;
    for (std::size_t i = 0; i < ButtonList.size(); ++i) {
        const auto &button = ButtonList[i];
        if (fit.Hidden[i])
            continue;
        // Both edges count: the rectangle spans Width + 1 columns and Height + 1 rows.
        const qint64 right = qint64(button->X) + button->Width, bottom = qint64(button->Y) + button->Height;
        // The far edges pass here, but HitTest has the last word: at X = 10 and Width = 32, x = 42
        // asks for picture column 32, which only a picture at least 33 pixels wide has.
        if (x >= button->X && x <= right && y >= button->Y && y <= bottom &&
            button->HitTest(x - button->X, y - button->Y))
            return button.get();
    }
    return nullptr;
}

const QImage &ToolbarPanel::FittedToolbarBackground()
{
    if (!ToolbarBackground || ToolbarBackground->size() != size())
        ToolbarBackground = MakeToolbarBackground(SkinBackground, size());
    return *ToolbarBackground;
}

void ToolbarPanel::ComposeToolbar()
{
    // Buttons are drawn on a copy; the fitted background stays bare, so that DrawButtonOn can
    // later restore a button's piece from it.
    ToolbarCanvas = FittedToolbarBackground().copy();
    DenseCanvas = QImage();
    if (ToolbarCanvas.isNull())
        return;
    const ToolbarFit fit = FitOf(*this);
    // Settled before compose runs, because compose may clear MoreHover and both canvases have to
    // show the same look.
    const MoreLook more =
        !Middle->IsActiveLook() ? MoreLook::Inactive : (MoreHover ? MoreLook::Hovered : MoreLook::Normal);
    const auto compose = [&](QImage &canvas, int ratio) {
        QPainter painter(&canvas);
        for (std::size_t i = 0; i < ButtonList.size(); ++i) {
            TSkinButton &button = *ButtonList[i];
            if (fit.Hidden[i])
                button.MouseOver = false; // the pointer cannot be over a button that is not there
            else
                button.DrawState(painter, button.Rect(), ratio);
        }
        if (fit.More.isEmpty())
            MoreHover = false;
        else
            DrawMoreButton(painter, fit.More, *ToolbarBackground, more);
    };
    compose(ToolbarCanvas, 1);
    if (const int ratio = DenseRatio(); ratio > 1) {
        // QImage::size() counts device pixels: a toolbar of 400 x 53 points at ratio 2 needs 800 x
        // 106.
        if (DenseBackground.size() != size() * ratio) {
            DenseBackground = MakeToolbarBackground(
                SkinImage{SkinBackground, SkinBackgroundDouble}.ForRatio(ratio), size(), ratio);
        }
        DenseCanvas = DenseBackground.copy();
        if (!DenseCanvas.isNull())
            compose(DenseCanvas, ratio);
    }
}

void ToolbarPanel::DrawButtonOn(QImage &canvas, const QImage &background, const TSkinButton &button,
                                int ratio) const
{
    QPainter painter(&canvas);
    // Source mode replaces the old pixels, alpha included. Blending a translucent background over
    // them would leave traces of the previous state.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect rect = button.Rect();
    // Only the part on the toolbar: Qt's point overload of drawImage overflows for a button
    // placed at the far end of int.
    const QRect onToolbar = rect & this->rect();
    // The target is in points and the source in the background's own pixels: at ratio 2 a 32 x 32
    // piece at (10, 4) is read from (20, 8), 64 x 64 large.
    if (!background.isNull() && !onToolbar.isEmpty())
        painter.drawImage(QRectF(onToolbar), background,
                          QRectF(onToolbar.topLeft() * ratio, onToolbar.size() * ratio));
    else if (!onToolbar.isEmpty())
        painter.fillRect(onToolbar, Qt::transparent);
    // Back to blending, so that the transparent parts of the button's picture keep the background
    // just restored.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    button.DrawState(painter, rect, ratio);
}

void ToolbarPanel::DrawButtonAtOnce(const TSkinButton &button)
{
    // The composed toolbar is this window's device context: the button's background is put
    // back first, so a new state never blends over the old one, and only its rectangle is shown.
    if (ToolbarCanvas.size() != size() || DenseCanvas.isNull() != (DenseRatio() == 1))
        ComposeToolbar();
    // A hidden button's place belongs to the buttons before it and to the overflow button.
    if (ToolbarCanvas.isNull() || IsHidden(*this, FitOf(*this), button))
        return;
    // ToolbarBackground may be unset here, as after a change of skin; the null picture then makes
    // DrawButtonOn clear the piece to transparent.
    DrawButtonOn(ToolbarCanvas, ToolbarBackground.value_or(QImage()), button, 1);
    if (!DenseCanvas.isNull())
        DrawButtonOn(DenseCanvas, DenseBackground, button, DenseRatio());
    // repaint() paints before it returns, so the flag covers just this paint: paintEvent shows the
    // patched canvas instead of composing anew. Left on, it would keep later paints, such as those
    // after a resize, on an old canvas.
    ToolbarShowsCanvas = true;
    repaint(button.Rect());
    ToolbarShowsCanvas = false;
}

void ToolbarPanel::RedrawButtons()
{
    // Goes through Middle, which is asked to redraw each button in turn; list order keeps a later
    // button on top where two overlap.
    for (const auto &button : ButtonList)
        button->DrawToDC();
    // The overflow button takes the look too.
    if (const QRect more = FitOf(*this).More; !more.isEmpty())
        repaint(more);
}

void ToolbarPanel::UpdateModeButtons(bool moveMode)
{
    for (const auto &button : ButtonList) {
        if (bool inMoveMode = false; IsModeAction(AsciiLower(button->Action), inMoveMode)) {
            button->Selected = inMoveMode ? moveMode : !moveMode;
            button->DrawToDC();
        }
    }
}

void ToolbarPanel::leaveEvent(QEvent *)
{
    for (const auto &button : ButtonList) {
        if (button->MouseOver) {
            // Cleared before the redraw, or StateImage() would pick the hover picture again.
            button->MouseOver = false;
            button->DrawToDC();
        }
    }
    if (MoreHover) {
        MoreHover = false;
        // A plain repaint, without ToolbarShowsCanvas, composes the toolbar anew; that is how the
        // overflow button changes its look.
        repaint(FitOf(*this).More);
    }
}

void ToolbarPanel::paintEvent(QPaintEvent *)
{
    if (!ToolbarShowsCanvas)
        ComposeToolbar();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The dense canvas carries its device pixel ratio, so at (0, 0) it covers the same points as
    // the plain one. Source mode also carries over transparent pixels, which nothing erases
    // beforehand.
    painter.drawImage(0, 0, DenseCanvas.isNull() ? ToolbarCanvas : DenseCanvas);
}

bool ToolbarPanel::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    if (const QRect more = FitOf(*this).More; more.contains(help->pos())) {
        QToolTip::showText(help->globalPos(), QStringLiteral("More commands"), this, more);
        return true;
    }
    const TSkinButton *hit = ToolbarButtonAt(help->pos().x(), help->pos().y());
    const QString text = hit ? Middle->CommandToolTip(hit->Action) : QString();
    // Covers both no button under the pointer and an action without a tooltip; hit is therefore
    // not null in the other branch.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this, hit->Rect());
    return true;
}

void ToolbarPanel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    ToolbarMouseMove(at.x(), at.y());
    // An ignored mouse event goes on to the parent widget, so the window sees the move as well.
    event->ignore();
}

void ToolbarPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    ToolbarMouseUp(event->button(), at.x(), at.y());
    event->ignore();
}

void ToolbarPanel::ToolbarMouseMove(int x, int y)
{
    TSkinButton *hit = ToolbarButtonAt(x, y);
    // The hovered button is not remembered by pointer; its MouseOver flag is the only record, so
    // replacing ButtonList leaves nothing stale behind.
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
    // The two differ exactly when the pointer has just entered or left the overflow button, so
    // flipping the flag is enough and moves within it repaint nothing.
    if (more.contains(x, y) != MoreHover) {
        MoreHover = !MoreHover;
        repaint(more);
    }
}

void ToolbarPanel::ToolbarMouseUp(Qt::MouseButton button, int x, int y)
{
    // Comes first, so a right click opens the set menu even over a button or the overflow button.
    if (button == Qt::RightButton) {
        ShowButtonSetMenu();
        return;
    }
    if (FitOf(*this).More.contains(x, y))
        ShowMoreCommands();
    else if (const TSkinButton *hit = ToolbarButtonAt(x, y))
        hit->ExecuteAction();
}

// The menu of the commands whose buttons the toolbar has no room for, below the overflow
// button; the chosen one runs as a click on its button would.
void ToolbarPanel::ShowMoreCommands()
{
    const ToolbarFit fit = FitOf(*this);
    QMenu menu(this);
    std::set<QString> listed; // a set may carry one command on several buttons
    const QImage background = ToolbarBackground.value_or(QImage());
    for (std::size_t i = 0; i < ButtonList.size(); ++i) {
        const TSkinButton &button = *ButtonList[i];
        QString title = Middle->CommandTitle(button.Action);
        // The insert has to stay last: it then records only names that get listed. Done earlier, a
        // shown button's name would keep a hidden button with the same command out of the menu.
        if (!fit.Hidden[i] || title.isEmpty() || !listed.insert(AsciiLower(button.Action)).second)
            continue;
        // The picture the button would show in the active look: a mode button shows its mode.
        const QImage &picture =
            button.Selected && !button.SelectedImage.isNull() ? button.SelectedImage : button.NormalImage;
        // QMenu takes a single & as the mark of a shortcut letter; doubled, it shows as itself.
        title.replace(u'&', QStringLiteral("&&"));
        // The action's name rides along: the set could change while the menu is open.
        menu.addAction(QIcon(QPixmap::fromImage(MenuPicture(picture, background))), title)
            ->setData(button.Action);
    }
    if (menu.isEmpty())
        return;
    // Hanging from the button's lower right corner; Qt keeps it on the screen.
    QPoint at = mapToGlobal(QPoint(fit.More.right() + 1, fit.More.bottom() + 1));
    // Moves the menu left by its own width so that the right edges meet: a corner at x = 900 and a
    // menu 180 wide open it at 720.
    at.rx() -= menu.sizeHint().width();
    // exec() runs its own event loop, in which a finished switch may replace ButtonList; after it
    // only the action's stored name is used, no button. Dismissing the menu gives null.
    const QAction *chosen = menu.exec(at);
    if (chosen)
        Middle->RunViewerCommand(chosen->data().toString());
}

void ToolbarPanel::SwitchButtonSet(const QString &buttonSetDir)
{
    // A read asked for earlier runs to its end on its own; its set is dropped.
    PendingButtonSet = std::make_unique<QFutureWatcher<std::shared_ptr<const ButtonSet>>>();
    auto *watcher = PendingButtonSet.get();
    // Connected before setFuture, so that even a read that ends at once is reported.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, buttonSetDir] {
        if (watcher != PendingButtonSet.get())
            return;
        // Does not wait, since the future has finished.
        const std::shared_ptr<const ButtonSet> set = watcher->result();
        // Gone after this turn of the event loop: the watcher is still reporting.
        PendingButtonSet.release()->deleteLater();
        // Set only now: while the read runs, ButtonSetDir still names the set on show.
        ButtonSetDir = buttonSetDir;
        ApplyButtonSet(*set);
        update();
    });
    // The program folder is asked for here on the GUI thread and captured by value, so the worker
    // touches neither Middle nor the panel.
    watcher->setFuture(
        QtConcurrent::run(&SkinThreads(), [programFolder = Middle->ProgramFolder(), buttonSetDir] {
            return ReadButtonSet(FindInFolder(programFolder, buttonSetDir));
        }));
}

void ToolbarPanel::ShowButtonSetMenu()
{
    // Without a choice the current set stays.
    if (const auto folder = ChooseFolderAtCursor(
            ListSubfolders(FindInFolder(Middle->ProgramFolder(), QStringLiteral("Buttons")))))
        DUMMYITEM1Click(*folder);
}

void ToolbarPanel::DUMMYITEM1Click(const QString &folder)
{
    // Choosing "Blue" gives "Buttons\Blue", the form ButtonSetDir keeps, relative to the program
    // folder.
    SwitchButtonSet(QStringLiteral("Buttons\\") + folder);
}

} // namespace orrelin
