// SPDX-License-Identifier: MIT
// A long random use of the real windows: a seeded sequence of what a user can do, checking after
// every step that the five windows still frame the middle window. ORRELIN_SOAK_STEPS sets the
// length; ORRELIN_SOAK_SEED repeats a run, and ORRELIN_SOAK_SEED=random takes a new one. Without
// it the run is the same every time, so a red CI can be repeated; the seed is printed on failure.
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"
#include "view/FileDrop.h"

#include <QApplication>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMimeData>
#include <QRandomGenerator>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace orrelin {
namespace {

// Wears the program with random operations, each followed by a check of how its windows fit
// together. A Soak owns the main window and a table of named operations, and Step draws one of
// them and runs it. One seeded generator feeds the choice of operation, its coordinates and the
// answers given to dialogs, so all of these share a single sequence. A timer answers modal
// windows, since an operation that opens one returns only when it is closed. Middle has to be set
// before the first Step, as the operations work on it.
constexpr int DefaultSteps = 400;

// Copies the bundled skins and button sets into the program folder.
void InstallBundledLooks(const test::ProgramFolder &program)
{
    const QDir source(QStringLiteral(ORRELIN_SOURCE_DIR));
    for (const char *top : {"Skins", "Buttons"}) {
        QDirIterator it(source.filePath(QString::fromLatin1(top)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The path relative to the source folder is kept, so a file under Skins lands under
            // Skins in the program folder.
            const QString copy = program.File(source.relativeFilePath(file));
            // QFile::copy does not create folders, so the target's folder has to exist first.
            QDir().mkpath(QFileInfo(copy).absolutePath());
            QFile::copy(file, copy);
        }
    }
}

// Used when the variable is unset or holds no whole number.
constexpr qint64 DefaultSeed = 20261216;

// Reads a whole number from the environment. An unset or empty variable and text such as "12x"
// fail the conversion and give the fallback, while a negative number is returned as it stands; as
// a step count it makes the loop run no step at all.
qint64 FromEnvironment(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

// The operations capture this object's address, so it has to stay where it was built for as long
// as they can run.
class Soak {
public:
    Soak(quint64 seed, const QString &pictures) : Random(seed)
    {
        QDirIterator it(pictures, QDir::Files);
        while (it.hasNext())
            Pictures.append(it.next());
        // A folder is listed in an order that depends on the file system. Sorting makes the same
        // random index mean the same picture wherever a seed is repeated.
        Pictures.sort();
        // Whatever a step opens modally is answered here: a dialog picks a picture or is
        // cancelled, a message box is closed, a menu is dismissed.
        Answerer.setInterval(5);
        // The timer fires only while events are processed, which includes the inner event loop of
        // a modal dialog; that is how a step blocked in a dialog gets its answer. It is a member,
        // so it cannot fire after this object is gone.
        QObject::connect(&Answerer, &QTimer::timeout, [this] { AnswerModal(); });
        Answerer.start();
    }

    // The operations a user can make, by name.
    std::vector<std::pair<const char *, std::function<void()>>> Operations();

    // Runs one random operation; returns its name. A minimised group can only be restored.
    const char *Step()
    {
        if (Middle->Group().isMinimized()) {
            // Only the minimised bit is cleared, so a group that was maximised before keeps that
            // state.
            Middle->Group().setWindowState(Middle->Group().windowState() & ~Qt::WindowMinimized);
            QCoreApplication::processEvents();
            return "restore from the taskbar";
        }
        // The upper bound of bounded is exclusive, so the index stays inside the table.
        const auto &[name, run] = Ops[size_t(Random.bounded(int(Ops.size())))];
        run();
        return name;
    }

    // Filled in by the test after construction. The operations look it up when they run, which is
    // why the table can be built while this is still empty.
    std::unique_ptr<TfrmMiddle> Middle;

private:
    // Both ends are included: Between(0, 4) draws from five values, 0 to 4.
    int Between(int low, int high) { return low + int(Random.bounded(high - low + 1)); }
    // The draw is 0 to 99, so Chance(30) is true for the thirty values below 30.
    bool Chance(int percent) { return int(Random.bounded(100)) < percent; }
    QString AnyPicture() { return Pictures[Random.bounded(int(Pictures.size()))]; }
    // Goes two pixels past each edge so that points just outside are tried too: for a width of
    // 100, x runs from -2 to 101. A width or height of zero counts as one, which keeps the range
    // valid.
    QPoint Anywhere(const QWidget &w)
    {
        return {Between(-2, std::max(w.width(), 1) + 1), Between(-2, std::max(w.height(), 1) + 1)};
    }
    void MoveCursorBy(int dx, int dy) { QCursor::setPos(QCursor::pos() + QPoint(dx, dy)); }

    // Run by the timer. An open menu is dealt with first and alone; dialogs and boxes are looked
    // for only when there is none, and what is still open is met again at the next tick.
    void AnswerModal()
    {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menu->close();
            return;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            // Dialogs that have been closed but not yet destroyed are still in the list.
            if (!w->isVisible())
                continue;
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                if (Chance(50)) {
                    dialog->selectFile(AnyPicture());
                    // The accept of QFileDialog is protected, but the public one of QDialog is
                    // virtual, so calling it through the base class still runs the file dialog's
                    // own code.
                    static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides it
                } else {
                    dialog->reject();
                }
            } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
                box->done(QMessageBox::Ok);
            }
        }
    }

    void Drop(const QString &path)
    {
        // The events only point to this data, so it has to outlive both of them; sendEvent returns
        // after the handler has run, which makes a local object enough.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = Anywhere(*Middle->Image2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Middle->Image2, &enter);
        // As in a real drag, a widget that refuses the enter event gets no drop.
        if (!enter.isAccepted())
            return;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Middle->Image2, &drop);
    }

    // A press, a few moves and a release on the picture panel, with the cursor moving along.
    void DragOnPanel(Qt::MouseButton button)
    {
        QWidget *panel = Middle->Image2;
        QPoint at = Anywhere(*panel);
        QCursor::setPos(panel->mapToGlobal(at));
        // The point is captured by reference, so each event carries the position reached so far
        // and not the one of the press.
        const auto send = [&](QEvent::Type type, Qt::MouseButton which, Qt::MouseButtons held) {
            QMouseEvent event(type, at, panel->mapToGlobal(at), which, held, {});
            QCoreApplication::sendEvent(panel, &event);
        };
        send(QEvent::MouseButtonPress, button, button);
        // The count is drawn once, and zero moves make a plain click.
        for (int i = Between(0, 4); i > 0; --i) {
            const QPoint by(Between(-60, 60), Between(-60, 60));
            at += by;
            MoveCursorBy(by.x(), by.y());
            // A move names no button as its cause but reports the one held; the release below does
            // the opposite.
            send(QEvent::MouseMove, Qt::NoButton, button);
        }
        send(QEvent::MouseButtonRelease, button, Qt::NoButton);
    }

    // Presses a caption button of the title bar where it shows, or a random spot of the bar.
    void ClickTitleBar(int button)
    {
        // Zero asks for a random spot. A numbered button without an image falls back to the random
        // spot as well, so the click is made in either case.
        TfrmTop &top = *Middle->frmTop;
        QPoint at = Anywhere(top);
        if (button > 0) {
            // The button's origin for the present bar width plus half the image size is its
            // centre.
            if (const auto image = top.ButtonImage(button); image && !image->isNull())
                at = top.ButtonOrigin(button, top.TitleBarWidth()) +
                     QPoint(image->width() / 2, image->height() / 2);
        }
        top.FormMouseDown(at.x(), at.y());
        top.FormMouseUp(Qt::LeftButton, at.x(), at.y());
    }

    void DragTitleBar()
    {
        TfrmTop &top = *Middle->frmTop;
        const QPoint at = Anywhere(top);
        // The local point stays the same for the whole drag, and the movement is told by the
        // global cursor position alone.
        top.FormMouseDown(at.x(), at.y(), QCursor::pos());
        for (int i = Between(1, 5); i > 0; --i) {
            MoveCursorBy(Between(-80, 80), Between(-80, 80));
            top.FormMouseMove(at.x(), at.y(), QCursor::pos());
        }
        top.FormMouseUp(Qt::LeftButton, at.x(), at.y(), QCursor::pos());
    }

    void ResizeBorder()
    {
        BorderFrame *frames[] = {Middle->frmLeft, Middle->frmRight, Middle->frmBottom};
        BorderFrame &frame = *frames[Random.bounded(3)];
        // Mostly a spot in a zone, as a user aims; sometimes anywhere.
        QPoint at = Anywhere(frame);
        // Up to twenty more points are drawn until one lies in a resize zone. The limit keeps a
        // frame without a reachable zone from holding up the run, and the last point is then used
        // as it is.
        for (int tries = 0; tries < 20 && frame.ZoneAt(at.x(), at.y()) == ResizeZone::None; ++tries)
            at = Anywhere(frame);
        frame.FormMouseDown(at.x(), at.y(), QCursor::pos());
        for (int i = Between(1, 5); i > 0; --i) {
            MoveCursorBy(Between(-70, 70), Between(-70, 70));
            frame.FormMouseMove(at.x(), at.y(), QCursor::pos());
        }
        frame.FormMouseUp(QCursor::pos());
    }

    // Runs a command through a temporary button that is not on the toolbar, so the command can be
    // used even when the current button set has no button for it.
    void RunAction(const char *action)
    {
        TSkinButton button(Middle.get());
        button.Action = QString::fromLatin1(action);
        button.ExecuteAction();
    }

    QRandomGenerator Random;
    QStringList Pictures;
    QTimer Answerer;
    // Built by Operations while the object is constructed, which is sound because the table only
    // stores the functions and calls none of them.
    const std::vector<std::pair<const char *, std::function<void()>>> Ops = Operations();
};

// The index drawn in Step refers to the order of this table, so adding, removing or moving an
// entry changes what a given seed does. Nested chances share out the cases: zooming in takes 60
// percent, and zooming out and actual size take half of the remaining 40 each.
std::vector<std::pair<const char *, std::function<void()>>> Soak::Operations()
{
    std::vector<std::pair<const char *, std::function<void()>>> ops = {
        {"drop a picture", [this] { Drop(AnyPicture()); }},
        {"drop two pictures",
         [this] {
             // The handler takes its files from this list, so it is filled before the call.
             Middle->FileDrop1->Files() = QStringList{AnyPicture(), AnyPicture()};
             Middle->FileDrop1Drop();
         }},
        {"click a toolbar button",
         [this] {
             // A button set may give no buttons, and then there is no index to draw.
             if (Middle->Toolbar->ButtonList.empty())
                 return;
             const TSkinButton &b =
                 *Middle->Toolbar->ButtonList[Random.bounded(int(Middle->Toolbar->ButtonList.size()))];
             const QPoint at = b.Rect().center();
             // The pointer is moved onto the button before the release, in the order a user's
             // mouse would do it.
             Middle->Toolbar->ToolbarMouseMove(at.x(), at.y());
             Middle->Toolbar->ToolbarMouseUp(Qt::LeftButton, at.x(), at.y());
         }},
        {"hover the toolbar",
         [this] {
             const QPoint at = Anywhere(*Middle->Toolbar);
             QTest::mouseMove(Middle->Toolbar, at);
             Middle->Toolbar->ToolbarMouseMove(at.x(), at.y());
             if (Chance(30)) {
                 QEvent leave(QEvent::Leave);
                 QCoreApplication::sendEvent(Middle->Toolbar, &leave);
             }
         }},
        {"pan",
         [this] {
             // The same left drag pans or selects depending on the mode, so the mode is set first,
             // here and in the next operation.
             RunAction("movemode");
             DragOnPanel(Qt::LeftButton);
         }},
        {"select and crop",
         [this] {
             RunAction("selectmode");
             DragOnPanel(Qt::LeftButton);
         }},
        {"drag with the right button", [this] { DragOnPanel(Qt::RightButton); }},
        {"zoom", [this] { RunAction(Chance(60)   ? "zoomin"
                                    : Chance(50) ? "zoomout"
                                                 : "zoomactual"); }},
        {"turn or mirror",
         [this] {
             const char *turns[] = {"rotate90left",   "rotate180left",  "rotate270left", "rotate90right",
                                    "rotate180right", "rotate270right", "mirrorx",       "mirrory"};
             // The bound has to match the number of names in the list above.
             RunAction(turns[Random.bounded(8)]);
         }},
        {"step in the folder", [this] { RunAction(Chance(50) ? "next" : "prev"); }},
        {"open from the dialog", [this] { RunAction("open"); }},
        {"drag the title bar", [this] { DragTitleBar(); }},
        {"click the title bar", [this] { ClickTitleBar(0); }},
        {"right-click the title bar or the toolbar",
         [this] {
             if (Chance(50)) {
                 const QPoint at = Anywhere(*Middle->frmTop);
                 Middle->frmTop->FormMouseUp(Qt::RightButton, at.x(), at.y());
             } else {
                 const QPoint at = Anywhere(*Middle->Toolbar);
                 Middle->Toolbar->ToolbarMouseUp(Qt::RightButton, at.x(), at.y());
             }
         }},
        {"maximise", [this] { ClickTitleBar(3); }},
        {"roll up or down",
         [this] {
             if (Chance(50))
                 ClickTitleBar(4);
             else
                 Middle->SetRolledUp(!Middle->RolledUp);
         }},
        {"minimise and restore",
         [this] {
             if (Chance(50))
                 ClickTitleBar(2);
             else
                 Middle->MinimizeGroup();
             // Restored from the taskbar, as the window manager does, or by the program.
             if (Chance(50))
                 Middle->Group().setWindowState(Middle->Group().windowState() & ~Qt::WindowMinimized);
             else
                 Middle->Group().showNormal();
             // Lets the window state changes be delivered now, so the framing check after this
             // step sees their result.
             QCoreApplication::processEvents();
         }},
        {"resize a border", [this] { ResizeBorder(); }},
        {"change the activation",
         [this] {
             if (Chance(50))
                 Middle->ApplicationEvents1Deactivate();
             else
                 Middle->ApplicationEvents1Activate();
         }},
        {"switch the skin",
         [this] {
             Middle->frmTop->DUMMY1Click(Chance(50) ? QStringLiteral("Default") : QStringLiteral("Graphite"));
         }},
        {"switch the button set",
         [this] {
             Middle->Toolbar->DUMMYITEM1Click(Chance(50) ? QStringLiteral("Default")
                                                         : QStringLiteral("Compact"));
         }},
        {"paint everything",
         [this] {
             // Unlike update, repaint paints before it returns, so the painting belongs to this
             // step.
             Middle->Image2->repaint();
             Middle->Toolbar->repaint();
             QCoreApplication::processEvents();
         }},
    };
    return ops;
}

TEST(SoakTest, RandomUseKeepsTheGroupFramed)
{
    const quint64 seed = qEnvironmentVariable("ORRELIN_SOAK_SEED") == u"random"
                             ? QRandomGenerator::global()->generate()
                             : quint64(FromEnvironment("ORRELIN_SOAK_SEED", DefaultSeed));
    const qint64 steps = FromEnvironment("ORRELIN_SOAK_STEPS", DefaultSteps);
    // Adds both values to any failure below, in the form in which they can be set to repeat the
    // run.
    SCOPED_TRACE(
        QStringLiteral("ORRELIN_SOAK_SEED=%1 ORRELIN_SOAK_STEPS=%2").arg(seed).arg(steps).toStdString());

    const test::ProgramFolder program;
    InstallBundledLooks(program);
    // The screen and the two folders are declared before the soak, so they are still there when
    // its window is destroyed.
    const test::ScreenSizeScope screen(QSize(1280, 1024));
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    // The sizes include a single pixel, a very narrow picture and ones larger than the 1280 by
    // 1024 screen.
    const std::pair<const char *, QSize> sizes[] = {{"a.png", {400, 300}}, {"b.jpg", {1900, 1400}},
                                                    {"c.png", {1, 1}},     {"d.png", {37, 600}},
                                                    {"e.gif", {120, 90}},  {"f.png", {3000, 200}}};
    for (const auto &[name, size] : sizes)
        test::WritePicture(pictures.filePath(QString::fromLatin1(name)), size, QColor(40, 120, 200));
    // The soak takes every file of the folder, so drops and dialogs also pick this one and go
    // through the failure to open it.
    test::WriteFile(pictures.filePath(QStringLiteral("broken.png")), "no picture");

    // The folder is listed once, in the constructor, so all the pictures have to be written by
    // now.
    Soak soak(seed, pictures.path());
    soak.Middle = program.Start({pictures.filePath(QStringLiteral("a.png"))});
    soak.Middle->Show();

    QElapsedTimer clock;
    clock.start();
    std::vector<const char *> recent;
    for (qint64 i = 0; i < steps; ++i) {
        const char *name = soak.Step();
        recent.push_back(name);
        // Keeps the names of the last eight steps, the failing one included.
        if (recent.size() > 8)
            recent.erase(recent.begin());
        const QString fault = test::GroupFramingFault(*soak.Middle);
        if (!fault.isEmpty()) {
            QStringList last;
            for (const char *r : recent)
                last.append(QString::fromLatin1(r));
            // FAIL leaves the test at once, so the line with the totals is printed only for a run
            // that got through.
            FAIL() << "step " << i << " (" << name << "): " << fault.toStdString()
                   << "\n  the last steps: " << last.join(QStringLiteral(", ")).toStdString();
        }
    }
    std::cout << "[ SOAK     ] " << steps << " steps with seed " << seed << " in " << clock.elapsed()
              << " ms\n";
}

} // namespace
} // namespace orrelin
