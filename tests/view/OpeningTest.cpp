// SPDX-License-Identifier: MIT
#include "HostilePictures.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"
#include "app/frmMiddle.h"
#include "picture/PictureAhead.h"
#include "picture/PictureThreads.h"
#include "platform/IniFile.h"
#include "view/FileDrop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace orrelin {
namespace {

using test::FilledPicture;
using test::Open;
using test::WriteFile;
using test::WritePng;

// Exercises opening pictures end to end: a path enters by drop, by Open, through the file dialog
// or by a step to a neighbour, and the tests then compare the window's path, image, bounds and
// panel message. Middle, Folder and Pictures come from the base fixture and are shared by the
// helpers and tests. Loading may finish later through the event loop, so after a drop, an accepted
// dialog or a step the result is read once WaitForPicture has returned, unless the test is about
// the state before that.
class OpeningTest : public test::GroupTest {
protected:
    // Goes through WritePng whatever extension the name carries, and hands back the path ready for
    // opening. Tests that care which picture was shown pass a distinct size or colour; the others
    // take the red 40 by 30 default. The relative name may lie in a subfolder, as
    // holiday/shown.png does.
    QString Picture(const QString &relative, QSize size = {40, 30}, QColor colour = Qt::red)
    {
        return WritePng(Pictures.filePath(relative), FilledPicture(size, colour));
    }
};

TEST_F(OpeningTest, ADroppedFileIsShownOnThePanelWithTheGroupSizedToIt)
{
    Middle->Show();
    // Four differently coloured quarters reveal a picture that is shifted, flipped or scaled. At
    // 120 by 80 each quarter is 60 by 40, so the points sampled below, such as 30,20 and 90,60,
    // are the centres of the quarters and keep clear of the edges between them.
    const QString path =
        WritePng(Pictures.filePath(QStringLiteral("dropped.png")), test::QuartersPicture({120, 80}));
    ASSERT_TRUE(test::DropOnPanel(*Middle, {path}));
    ASSERT_TRUE(test::WaitForPicture(*Middle));

    EXPECT_EQ(Middle->ImagePath, path);
    // The panel takes the picture's 120 by 80 and the toolbar's height comes on top, while the
    // group's corner stays at 100,100.
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 120, 80 + Middle->ToolbarHeight()));
    ASSERT_EQ(Middle->Image2->size(), QSize(120, 80));
    const QImage painted = test::PaintedPanel(*Middle);
    EXPECT_EQ(painted.pixelColor(30, 20), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(90, 20), QColor(Qt::green));
    EXPECT_EQ(painted.pixelColor(30, 60), QColor(Qt::blue));
    EXPECT_EQ(painted.pixelColor(90, 60), QColor(Qt::yellow));
}

TEST_F(OpeningTest, OpeningHalvesThePictureUntilTheFramedGroupFitsTheScreen)
{
    // Room for the panel is the screen less the frame. In the first case that is 1910 by 1045, so
    // 3000 by 2000 is halved once. Odd sizes round down: 1001 by 751 gives 500 by 375. The last
    // two cases stand on either side of the limit: 1270 + 5 + 5 is exactly 1280 and 997 + 20 + 7
    // is exactly 1024, so that picture stays whole, but one more pixel of width halves both sides.
    const struct {
        QSize Screen;
        int L, R, T, B;
        QSize Picture;
        QSize Panel;
    } cases[] = {
        {{1920, 1080}, 5, 5, 30, 5, {3000, 2000}, {1500, 1000}},
        {{1000, 700}, 0, 0, 0, 0, {1001, 751}, {500, 375}},
        {{1280, 1024}, 5, 5, 20, 7, {640, 480}, {640, 480}},
        {{1280, 1024}, 5, 5, 20, 7, {1270, 997}, {1270, 997}},
        {{1280, 1024}, 5, 5, 20, 7, {1271, 997}, {635, 498}},
    };
    for (const auto &c : cases) {
        test::ScreenSizeScope screen(c.Screen);
        // All four frame sides are set in each case, so none carries over from the case before.
        test::EditSkin(*Middle, [&c](Skin &skin) {
            FrameMetrics &f = skin.Middle.Frames;
            f.LeftWidth = c.L;
            f.RightWidth = c.R;
            f.TopHeight = c.T;
            f.BottomHeight = c.B;
        });
        Open(*Middle, Picture(QStringLiteral("big.png"), c.Picture));
        // The toolbar's height is added after fitting, so the group may reach below the screen.
        EXPECT_EQ(Middle->BoundsRect(), QRect(QPoint(100, 100), c.Panel + QSize(0, Middle->ToolbarHeight())))
            << c.Picture.width() << "x" << c.Picture.height();
        EXPECT_EQ(Middle->Image2->CurrentImage->size(), c.Picture) << "the picture itself keeps its size";
    }
}

TEST_F(OpeningTest, OnlyTheFirstOfSeveralDroppedFilesOpens)
{
    const QStringList paths = {
        Picture(QStringLiteral("1.png"), {10, 10}), Picture(QStringLiteral("2.png"), {20, 20}),
        Picture(QStringLiteral("3.png"), {30, 30}), Picture(QStringLiteral("4.png"), {40, 40})};
    Middle->Show();
    ASSERT_TRUE(test::DropOnPanel(*Middle, paths));
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    // The drop list still counts all four files, although just the first one is loaded; its 10 by
    // 10 size tells it from the rest.
    EXPECT_EQ(Middle->ImagePath, paths[0]);
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(10, 10));
    EXPECT_EQ(Middle->FileDrop1->FileCount(), 4);
}

TEST_F(OpeningTest, AFileThatCannotBeOpenedSaysWhyAndKeepsTheWindowAndThePicture)
{
    const QString text = WriteFile(Pictures.filePath(QStringLiteral("notes.png")), "just some words");
    const QString locked = Picture(QStringLiteral("locked.png"));
    // Taking away the read permission is no obstacle to a privileged user, so the file is tried
    // first. If it opens all the same, the expected message is left empty and the loop skips that
    // case.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    const bool lockHolds = !QFile(locked).open(QIODevice::ReadOnly); // root reads anything
    // The size in the expected message is that of the decoded pixels, not of the file: 30000 ×
    // 30000 × 4 bytes is 3.6 billion, which divided by 1024 three times gives about 3.35, shown as
    // 3.4 GB.
    const QString huge =
        WriteFile(Pictures.filePath(QStringLiteral("huge.png")), test::ZeroPng(30000, 30000, 8, 0));
    // A folder is a valid thing to open, so it needs a message of its own when it holds files but
    // no pictures.
    const QString empty = Pictures.filePath(QStringLiteral("empty folder"));
    QDir().mkpath(empty);
    WriteFile(empty + QStringLiteral("/notes.txt"), "no picture");
    const struct {
        QString Path;
        QString Message;
    } cases[] = {
        {text, QStringLiteral("Cannot open notes.png: not a picture")},
        {Pictures.filePath(QStringLiteral("vanished.jpg")),
         QStringLiteral("Cannot open vanished.jpg: not found")},
        {huge, QStringLiteral("Cannot open huge.png: too large (30000 \u00d7 30000, 3.4 GB)")},
        {empty, QStringLiteral("Cannot open empty folder: no pictures in it")},
        {locked, lockHolds ? QStringLiteral("Cannot open locked.png: permission denied") : QString()},
    };
    const QString good = Picture(QStringLiteral("good.png"), {40, 30});
    for (const auto &c : cases) {
        if (c.Message.isEmpty())
            continue;
        // Each failure is tried with and without a picture on the panel, since what must survive
        // differs: the picture, its path and the bounds in one case, the bare window and its
        // bounds in the other.
        for (const bool pictureShown : {true, false}) {
            SCOPED_TRACE(c.Message.toStdString() + (pictureShown ? ", a picture shown" : ", none shown"));
            // Written anew for each round, because the round before ran a window on the same
            // settings file.
            WriteFile(Folder.SettingsPath(), "[Placement]\nX=40\nY=50\nWidth=300\nHeight=200\n");
            Middle = Folder.Start();
            if (pictureShown)
                Open(*Middle, good);
            const QRect before = Middle->BoundsRect();
            // A copy of the optional, empty when nothing is shown. QImage shares its data between
            // copies, so an equal cache key later proves that the very same image is still there
            // and not one decoded again with equal pixels.
            const std::optional<QImage> shown = Middle->Image2->CurrentImage;

            Open(*Middle, c.Path);
            EXPECT_EQ(Middle->Image2->PanelMessage(), c.Message);
            EXPECT_EQ(Middle->BoundsRect(), before);
            ASSERT_EQ(Middle->Image2->CurrentImage.has_value(), pictureShown);
            if (pictureShown) {
                EXPECT_EQ(Middle->Image2->CurrentImage->cacheKey(), shown->cacheKey());
                EXPECT_EQ(Middle->ImagePath, good);
            }
            // The message reads on the panel; once seen it goes, unless the panel would be
            // left empty.
            Middle->Show();
            const QImage painted = test::PaintedPanel(*Middle);
            Middle->Image2->ClearPanelMessage();
            // The first painting has the message on it. With a picture shown, clearing takes the
            // message away and the second painting differs; with none, the message stays so that
            // the panel is not blank, and the two are equal.
            EXPECT_EQ(painted != test::PaintedPanel(*Middle), pictureShown);

            // The window has to be gone before the settings are read, so that whatever it saves
            // while closing is included. A failed open must not leave a width or height of zero
            // behind; the default of 0 makes a missing key fail as well.
            Middle.reset();
            const IniFile settings(Folder.SettingsPath());
            EXPECT_GE(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Width"), 0), 1);
            EXPECT_GE(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Height"), 0), 1);
        }
    }
}

// Three things end a message, each tried on a fresh failure: a picture that opens, a click on the
// panel, and time alone. The assertion before each one makes sure there was a message to remove.
TEST_F(OpeningTest, TheMessageGoesWithTheNextAction)
{
    Open(*Middle, Picture(QStringLiteral("good.png")));
    Open(*Middle, WriteFile(Pictures.filePath(QStringLiteral("notes.png")), "words"));
    ASSERT_FALSE(Middle->Image2->PanelMessage().isEmpty());
    Open(*Middle, Picture(QStringLiteral("other.png")));
    EXPECT_EQ(Middle->Image2->PanelMessage(), QString()) << "the next picture";

    Open(*Middle, Pictures.filePath(QStringLiteral("notes.png")));
    ASSERT_FALSE(Middle->Image2->PanelMessage().isEmpty());
    Middle->Show();
    QTest::mouseClick(Middle->Image2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Middle->Image2->PanelMessage(), QString()) << "a click on the panel";

    Open(*Middle, Pictures.filePath(QStringLiteral("notes.png")));
    ASSERT_FALSE(Middle->Image2->PanelMessage().isEmpty());
    // The wait runs the event loop, which the timed removal needs, and ends as soon as the message
    // is empty; ten seconds is just the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Middle->Image2->PanelMessage().isEmpty(); }, 10000))
        << "a few seconds";
}

TEST_F(OpeningTest, ADroppedFolderOpensItsFirstPictureThatCanBeRead)
{
    // First by name but unreadable, so it has to be passed over, and without a message, as the
    // last check shows. Next comes img2.png, not img10.png: numbers within names are compared by
    // value, where a comparison character by character would put img10 first.
    WriteFile(Pictures.filePath(QStringLiteral("a.png")), "not a picture");
    Picture(QStringLiteral("img10.png"), {10, 10});
    Picture(QStringLiteral("img2.png"), {20, 20});
    Middle->Show();
    ASSERT_TRUE(test::DropOnPanel(*Middle, {Pictures.path()}));
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, Pictures.filePath(QStringLiteral("img2.png")));
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(20, 20));
    EXPECT_EQ(Middle->Image2->PanelMessage(), QString());
}

TEST_F(OpeningTest, OpeningKeepsZoomAndPan)
{
    // Values other than the usual ones, set directly on the panel, so that a reset during opening
    // would show.
    Middle->Image2->Zoom = 4;
    Middle->Image2->PanX = 12;
    Middle->Image2->PanY = 34;
    Open(*Middle, Picture(QStringLiteral("a.png")));
    EXPECT_EQ(Middle->Image2->Zoom, 4);
    EXPECT_EQ(Middle->Image2->PanX, 12);
    EXPECT_EQ(Middle->Image2->PanY, 34);
}

TEST_F(OpeningTest, ZoomAndPanCarriedIntoAnotherPictureStillFillThePanelWithIt)
{
    Middle->Show();
    // Large and red, while the next picture is small and green. The far corner of an 800 by 600
    // picture lies outside one of 40 by 30, so a pan carried over unadjusted would leave
    // background, or old red, on the panel.
    Open(*Middle, Picture(QStringLiteral("large.png"), {800, 600}, Qt::red));
    const QSize panel = Middle->Image2->size();
    // Twice in about the lower right corner: the view shows the picture's far corner.
    for (int n = 0; n < 2; ++n)
        Middle->Image2->Image2Wheel({0, 120}, {}, Qt::ControlModifier,
                                    QPointF(panel.width() - 2, panel.height() - 2));
    ASSERT_EQ(Middle->Image2->Zoom, 4);
    ASSERT_GT(Middle->Image2->PanX, 0);
    // Returns an empty string when the whole panel has the given colour, otherwise the place and
    // colour of the first pixel that differs, so that a failure says where the gap is.
    const auto onlyPicture = [&](QColor colour) {
        const QImage painted = test::PaintedPanel(*Middle);
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (painted.pixelColor(x, y) != colour)
                    return QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(painted.pixelColor(x, y).name());
            }
        }
        return QString();
    };
    // Run in this order on one window: each action starts from the zoom and pan the one before it
    // left, and the panel must be filled after each. The last one leaves the zoom at 1.
    const struct {
        const char *Action;
        std::function<void()> Run;
    } actions[] = {
        {"a smaller picture",
         [&] {
             Open(*Middle, Picture(QStringLiteral("small.png"), {40, 30}, Qt::green));
         }},
        {"zoom out", [&] { Middle->KeyDown(QKeyCombination(Qt::Key_Minus)); }},
        {"1:1", [&] { Middle->KeyDown(QKeyCombination(Qt::Key_1)); }},
    };
    for (const auto &a : actions) {
        a.Run();
        EXPECT_EQ(onlyPicture(Qt::green), QString()) << a.Action;
    }
    EXPECT_EQ(Middle->Image2->Zoom, 1);
}

// Acts on the open dialog once it shows, from inside its modal loop.
class DialogDriver {
public:
    // Opening the dialog blocks the test until it closes, so the driver must be built before
    // OpenFromDialog is called; its timer then fires inside the dialog's own event loop. Ticks
    // that find no visible file dialog do nothing, which allows other work between building the
    // driver and opening the dialog.
    explicit DialogDriver(std::function<bool(QFileDialog &)> act) : Act(std::move(act))
    {
        Poll.setInterval(10);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *w : windows) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (dialog && dialog->isVisible() && Act(*dialog))
                    Poll.stop();
            }
        });
        Poll.start();
    }

private:
    // Returns true when it has finished with the dialog, which stops the polling; on false it is
    // called again at the next tick, 10 ms later.
    std::function<bool(QFileDialog &)> Act;
    // Its connection captures the driver's address. As a member it ends with the driver, so no
    // tick can reach a driver that is gone, and as a QTimer cannot be copied, neither can the
    // driver.
    QTimer Poll;
};

// The names the dialog's list shows in its current folder.
QStringList ShownNames(QFileDialog &dialog)
{
    QStringList names;
    // Looked up by the object name used inside Qt's own widget dialog. If the view or its model is
    // not there, the result is an empty list, which the caller treats as a folder not listed yet.
    auto *view = dialog.findChild<QAbstractItemView *>(QStringLiteral("listView"));
    if (!view || !view->model())
        return names;
    // The model holds more than the current folder; the view's root index limits the rows to that
    // folder.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names.append(view->model()->index(row, 0, root).data().toString());
    // Sorted so that the result does not depend on the order of the view. This sort minds case and
    // puts capitals first, hence UPPER.PNG before lower.jpeg in the test below.
    names.sort();
    return names;
}

TEST_F(OpeningTest, TheOpenDialogOffersPicturesWithoutRegardToCaseAndOpensTheChoice)
{
    const QString upper = Picture(QStringLiteral("UPPER.PNG"), {25, 15});
    Picture(QStringLiteral("lower.jpeg"));
    WriteFile(Pictures.filePath(QStringLiteral("notes.txt")), "text");
    QStringList filters;
    QStringList shown;
    int ticks = 0;
    // Called once per tick. The first call notes the filters and moves to the test's folder, later
    // ones wait for two names to appear, and the final one types the choice and accepts. After 500
    // ticks of 10 ms it goes on with whatever is listed, so the checks fail rather than the test
    // waiting for ever.
    DialogDriver driver([&](QFileDialog &dialog) {
        if (ticks++ == 0) {
            filters = dialog.nameFilters();
            dialog.setDirectory(Pictures.path());
        }
        shown = ShownNames(dialog);
        // The folder is listed in the background; give it up to five seconds.
        if (shown.size() < 2 && ticks < 500)
            return false;
        // Typed, as a user does; a dialog that refuses it is closed so the test cannot hang.
        if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QStringLiteral("UPPER.PNG"));
        static_cast<QDialog &>(dialog).accept(); // public in QDialog, protected in QFileDialog
        if (dialog.isVisible())
            dialog.reject();
        return true;
    });
    Middle->OpenFromDialog();
    ASSERT_TRUE(test::WaitForPicture(*Middle));

    // Asserted first, because both entries are indexed below. In the first filter the patterns
    // stand in brackets, separated by spaces, so the one at the front has the opening bracket
    // attached; that is why the loop accepts two forms.
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[1], QStringLiteral("All Files (*)"));
    // Every kind of picture that opens is offered, not just the oldest few.
    for (const char *pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.tif", "*.bmp", "*.webp"})
        EXPECT_TRUE(filters[0].split(u' ').contains(QString::fromLatin1(pattern)) ||
                    filters[0].contains(QStringLiteral("(%1 ").arg(QString::fromLatin1(pattern))))
            << pattern;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("UPPER.PNG"), QStringLiteral("lower.jpeg")}));
    EXPECT_EQ(Middle->ImagePath, upper);
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(25, 15));
    // A choice made in the dialog ends up in the same list as a dropped file.
    EXPECT_EQ(Middle->FileDrop1->Files(), QStringList{upper});
}

TEST_F(OpeningTest, CancellingTheOpenDialogChangesNothing)
{
    const QString shown = Picture(QStringLiteral("shown.png"));
    Open(*Middle, shown);
    const QRect before = Middle->BoundsRect();
    DialogDriver driver([](QFileDialog &dialog) {
        dialog.reject();
        return true;
    });
    Middle->OpenFromDialog();
    EXPECT_EQ(Middle->ImagePath, shown);
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(40, 30));
    EXPECT_EQ(Middle->BoundsRect(), before);
}

TEST_F(OpeningTest, TheOpenDialogStartsInTheShownPicturesFolder)
{
    // Filled in by the driver while the dialog is up, since the dialog's folder cannot be asked
    // for once OpenFromDialog has returned. Both sides are compared as absolute paths.
    QString seen;
    DialogDriver driver([&](QFileDialog &dialog) {
        seen = dialog.directory().absolutePath();
        dialog.reject();
        return true;
    });
    Open(*Middle, Picture(QStringLiteral("holiday/shown.png")));
    Middle->OpenFromDialog();
    EXPECT_EQ(seen, QDir(Pictures.filePath(QStringLiteral("holiday"))).absolutePath());
}

// Sets up a folder whose stepping order is a.png, B.jpg, c.gif, other.bmp, sorted without regard
// to case. The hidden file, the text file and the subfolder are there to be left out. The first
// three pictures have sizes of their own, so a test can tell from the size which one was loaded.
class StepInFolderTest : public OpeningTest {
protected:
    void SetUp() override
    {
        Picture(QStringLiteral("a.png"), {10, 10});
        Picture(QStringLiteral("B.jpg"), {20, 20});
        Picture(QStringLiteral("c.gif"), {30, 30});
        Picture(QStringLiteral(".hidden.png"));
        Picture(QStringLiteral("other.bmp"));
        WriteFile(Pictures.filePath(QStringLiteral("notes.txt")), "text");
        // A folder named like a picture: judging by the extension alone would put it between c.gif
        // and other.bmp.
        QDir(Pictures.path()).mkdir(QStringLiteral("folder.png"));
    }

    QString Path(const QString &name) const { return Pictures.filePath(name); }
};

TEST_F(StepInFolderTest, StepsThroughThePicturesOfTheFolderAndWrapsRound)
{
    // Covers steps inside the list, the wrap at both ends, and a start from a file that is not
    // listed. The hidden file's name sorts before a.png, so a step forward reaches a.png and a
    // step back wraps to other.bmp.
    const struct {
        const char *Shown;
        int Direction;
        const char *Opened;
        QSize Size;
    } cases[] = {
        {"a.png", +1, "B.jpg", {20, 20}},
        {"B.jpg", +1, "c.gif", {30, 30}},
        {"a.png", -1, "other.bmp", {40, 30}},
        {"c.gif", -1, "B.jpg", {20, 20}},
        {"c.gif", +1, "other.bmp", {40, 30}}, // every kind of picture that opens is stepped onto
        {"other.bmp", +1, "a.png", {10, 10}},
        {".hidden.png", +1, "a.png", {10, 10}}, // not in the list: next is the one after its place
        {".hidden.png", -1, "other.bmp", {40, 30}},
    };
    for (const auto &c : cases) {
        Open(*Middle, Path(QString::fromUtf8(c.Shown)));
        Middle->Viewer->Step(c.Direction);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        EXPECT_EQ(Middle->ImagePath, Path(QString::fromUtf8(c.Opened))) << c.Shown << " " << c.Direction;
        EXPECT_EQ(Middle->Image2->CurrentImage->size(), c.Size) << c.Shown << " " << c.Direction;
        // The group is sized to the picture stepped onto, just as for one that was opened.
        EXPECT_EQ(Middle->BoundsRect().size(), c.Size + QSize(0, Middle->ToolbarHeight()));
    }
}

TEST_F(StepInFolderTest, AStepAfterAFailedOpenGoesFromThePictureShown)
{
    WriteFile(Path(QStringLiteral("notes.png")), "not a picture");
    // The list now reads a.png, B.jpg, c.gif, notes.png, other.bmp. In the second case a step back
    // from a.png wraps to other.bmp, while one from the failed b.JPG would give a.png. In the
    // third, B.jpg leads to a.png, where notes.png would have led to c.gif.
    const struct {
        const char *Shown; // none when empty
        const char *Failed;
        int Direction;
        const char *Opened;
    } cases[] = {
        {"c.gif", "notes.png", +1, "other.bmp"},
        {"a.png", "b.JPG", -1, "other.bmp"},
        {"B.jpg", "notes.png", -1, "a.png"},
        // With nothing shown, the failed file's place in its folder is where a step begins
        // (b.JPG, gone, stands where B.jpg does).
        {"", "b.JPG", +1, "c.gif"},
        {"", "notes.png", -1, "c.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Shown) + " then " + c.Failed);
        // A new window for each case, so that an empty Shown really means that no picture has been
        // opened yet.
        Middle = Folder.Start();
        if (*c.Shown != 0)
            Open(*Middle, Path(QString::fromUtf8(c.Shown)));
        Open(*Middle, Path(QString::fromUtf8(c.Failed)));
        ASSERT_FALSE(Middle->Image2->PanelMessage().isEmpty());
        Middle->Viewer->Step(c.Direction);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        EXPECT_EQ(Middle->ImagePath, Path(QString::fromUtf8(c.Opened)));
    }
}

TEST_F(StepInFolderTest, NamesEqualButForCaseAreAllVisited)
{
    // Needs a file system that tells A.png from a.png. The capital sorts first, so four steps from
    // it must meet the other four pictures once each. Finding the current place without regard to
    // case could confuse the two and skip or repeat one.
    Picture(QStringLiteral("A.png"), {11, 11});
    Open(*Middle, Path(QStringLiteral("A.png")));
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        Middle->Viewer->Step(+1);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        visited.append(QFileInfo(Middle->ImagePath).fileName());
    }
    EXPECT_EQ(visited, (QStringList{"a.png", "B.jpg", "c.gif", "other.bmp"}));
}

TEST_F(StepInFolderTest, TheOnlyPictureIsReadAgainFromDisk)
{
    // A folder of its own, since the one from the set-up holds several pictures. With one picture
    // a step in either direction comes round to the same file.
    QTemporaryDir single;
    const QString only =
        WritePng(single.filePath(QStringLiteral("only.png")), FilledPicture({10, 10}, Qt::red));
    Open(*Middle, only);
    for (const int direction : {+1, -1}) {
        const QColor colour = direction > 0 ? Qt::blue : Qt::green;
        // The file is replaced before each step. Size and colour both change the first time; the
        // second time only the colour does, so the pixel check is what shows that the file was
        // read again.
        WritePng(only, FilledPicture({20, 15}, colour));
        Middle->Viewer->Step(direction);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        EXPECT_EQ(Middle->ImagePath, only);
        EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(20, 15));
        EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(5, 5), colour);
    }
}

TEST_F(StepInFolderTest, ANeighbourChangedAfterItsDecodeAheadIsLoadedAnew)
{
    // Every file here was written just now; a clock an hour ahead lets the decodes ahead be
    // trusted, so that only the check of the file's stamp stands between a stale one and the screen.
    StartOptions options = Folder.Options();
    // Clock values are in nanoseconds, so an hour is 3600 × 1,000,000,000. The product does not
    // fit 32 bits, hence the wider type before multiplying.
    options.AheadClock = [] { return SystemWallClock() + std::int64_t(3600) * 1'000'000'000; };
    const struct {
        const char *Neighbour;
        int Direction;
        bool Changed;
    } cases[] = {
        {"other.bmp", -1, false},
        {"B.jpg", +1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Neighbour);
        Middle = std::make_unique<TfrmMiddle>(options);
        const QString neighbour = Path(QString::fromUtf8(c.Neighbour));
        // Read before anything can rewrite the file, and converted because QImage counts images of
        // different formats as unequal; the panel's image is compared with it in this format.
        const QImage before = QImage(neighbour).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        Open(*Middle, Path(QStringLiteral("a.png")));
        Middle->Viewer->DecodeNeighboursAhead();
        // The decodes report back through the event loop, so waiting here both lets them finish
        // and lets their results be stored. Without it the step could find a decode still running,
        // and IsOpening would be true for the unchanged file too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Middle->Viewer->NeighboursAhead().IsIdle(); }));
        if (c.Changed) {
            // File times can be coarse. Without this wait the rewritten file might bear the same
            // time as before and pass for unchanged.
            ASSERT_TRUE(test::WaitForLaterFileTime(neighbour));
            WritePng(neighbour, FilledPicture({25, 15}, Qt::blue));
        }
        Middle->Viewer->Step(c.Direction);
        // Taken from the decode ahead when unchanged, so shown at once; decoded anew otherwise.
        EXPECT_EQ(Middle->Viewer->IsOpening(), c.Changed);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        EXPECT_EQ(Middle->ImagePath, neighbour);
        EXPECT_EQ(*Middle->Image2->CurrentImage, c.Changed ? FilledPicture({25, 15}, Qt::blue) : before);
    }
}

TEST_F(StepInFolderTest, ADamagedNeighbourDecodedAheadIsPassedOverOrExplained)
{
    // Files an hour old by this clock: what is decoded ahead is trusted and handed out.
    StartOptions options = Folder.Options();
    options.AheadClock = [] { return SystemWallClock() + std::int64_t(3600) * 1'000'000'000; };
    QTemporaryDir row;
    const QString first = WritePng(row.filePath(QStringLiteral("a.png")), FilledPicture({80, 60}, Qt::red));
    const QString damaged = WriteFile(row.filePath(QStringLiteral("b.png")), test::DamagedPng({64, 48}));
    const QString last = WritePng(row.filePath(QStringLiteral("c.png")), FilledPicture({50, 40}, Qt::blue));
    // The same damaged file meets two rules. A step merely looks for the next picture that can be
    // shown, so it goes on to c.png; opening the file by name must answer for that file, so the
    // panel explains and keeps a.png with its bounds.
    for (const bool step : {true, false}) {
        SCOPED_TRACE(step ? "stepped onto" : "opened");
        Middle = std::make_unique<TfrmMiddle>(options);
        Middle->Show();
        Open(*Middle, first);
        Middle->Viewer->DecodeNeighboursAhead();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Middle->Viewer->NeighboursAhead().IsIdle(); }));
        const QRect before = Middle->BoundsRect();
        if (step)
            Middle->Viewer->Step(+1);
        else
            Open(*Middle, damaged);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        if (step) {
            EXPECT_EQ(Middle->ImagePath, last);
            EXPECT_EQ(Middle->Image2->size(), QSize(50, 40));
            EXPECT_EQ(test::PaintedPanel(*Middle).pixelColor(25, 20), QColor(Qt::blue));
        } else {
            EXPECT_EQ(Middle->Image2->PanelMessage(), QStringLiteral("Cannot open b.png: damaged file"));
            EXPECT_EQ(Middle->ImagePath, first);
            EXPECT_EQ(Middle->BoundsRect(), before);
            EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(80, 60));
        }
    }
}

TEST_F(StepInFolderTest, DecodingAheadFollowsTheDirectionOfTravel)
{
    // Room ahead for one picture: the first wanted is the only one decoded.
    StartOptions options = Folder.Options();
    options.AheadClock = [] { return SystemWallClock() + std::int64_t(3600) * 1'000'000'000; };
    // One 30 by 30 picture at four bytes a pixel, 3600 bytes in all.
    options.AheadBytes = 30 * 30 * 4;
    QTemporaryDir row;
    for (const char *name : {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png"})
        WritePng(row.filePath(QString::fromLatin1(name)), FilledPicture({30, 30}, Qt::red));
    // From p4.png a step back shows p3.png, and the single place ahead must then go to p2.png. Had
    // p4.png been preferred, the second step would have to decode and IsOpening would be true. The
    // other case is the mirror image, from p2.png over p3.png to p4.png.
    const struct {
        int Direction;
        const char *From, *Onto;
    } cases[] = {{-1, "p4.png", "p2.png"}, {+1, "p2.png", "p4.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Direction);
        Middle = std::make_unique<TfrmMiddle>(options);
        Open(*Middle, row.filePath(QString::fromLatin1(c.From)));
        Middle->Viewer->Step(c.Direction);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        Middle->Viewer->DecodeNeighboursAhead();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Middle->Viewer->NeighboursAhead().IsIdle(); }));
        // No wait between this step and the checks: the picture has to be in place when Step
        // returns.
        Middle->Viewer->Step(c.Direction);
        EXPECT_FALSE(Middle->Viewer->IsOpening()) << "decoded ahead, shown at once";
        EXPECT_EQ(Middle->ImagePath, row.filePath(QString::fromLatin1(c.Onto)));
    }
}

// A step that wants a picture already being decoded ahead joins that decode. It counts as opening
// until the result arrives, and the waiting step then shows it.
TEST_F(StepInFolderTest, AStepOntoANeighbourStillDecodingAheadWaitsForThatDecode)
{
    StartOptions options = Folder.Options();
    options.AheadClock = [] { return SystemWallClock() + std::int64_t(3600) * 1'000'000'000; };
    QTemporaryDir row;
    const QString first = row.filePath(QStringLiteral("p1.png"));
    const QString second = row.filePath(QStringLiteral("p2.png"));
    WritePng(first, FilledPicture({30, 30}, Qt::red));
    WritePng(second, FilledPicture({1200, 900}, Qt::blue));
    Middle = std::make_unique<TfrmMiddle>(options);
    Open(*Middle, first);
    Middle->Viewer->DecodeNeighboursAhead();
    // Decodes end through the event loop, which has not run since: the decode is under way.
    ASSERT_TRUE(Middle->Viewer->NeighboursAhead().Decoding(second));
    Middle->Viewer->Step(+1);
    EXPECT_TRUE(Middle->Viewer->IsOpening());
    EXPECT_TRUE(Middle->Viewer->NeighboursAhead().Decoding(second))
        << "that decode goes on, and no other is begun";
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, second);
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(1200, 900));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(600, 450), QColor(Qt::blue));
}

TEST_F(StepInFolderTest, ThePictureJustLeftShowsAgainAtOnceUnlessItWasChanged)
{
    // Files an hour old by this clock: trusted, so only the picture's own state decides.
    StartOptions options = Folder.Options();
    options.AheadClock = [] { return SystemWallClock() + std::int64_t(3600) * 1'000'000'000; };
    // The picture left behind may be kept for a step back as long as it still equals its file.
    // After R or H it no longer does, so stepping back has to decode again, which IsOpening
    // reveals.
    const struct {
        const char *Name;
        std::function<void(TfrmMiddle &)> Change;
        bool Kept;
    } cases[] = {
        {"as decoded", [](TfrmMiddle &) {}, true},
        {"turned", [](TfrmMiddle &m) { QTest::keyClick(m.Image2, Qt::Key_R); }, false},
        {"mirrored", [](TfrmMiddle &m) { QTest::keyClick(m.Image2, Qt::Key_H); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Middle = std::make_unique<TfrmMiddle>(options);
        const QString a = Path(QStringLiteral("a.png"));
        Open(*Middle, a);
        // A copy taken before the change. Copies of a QImage share data until one of them is
        // modified, so turning or mirroring the panel's image leaves this one as it was.
        const QImage asDecoded = *Middle->Image2->CurrentImage;
        c.Change(*Middle);
        Middle->Viewer->Step(+1);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        Middle->Viewer->Step(-1);
        EXPECT_EQ(Middle->Viewer->IsOpening(), !c.Kept);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        EXPECT_EQ(Middle->ImagePath, a);
        // Never the turned or mirrored picture: a step back shows the file.
        EXPECT_EQ(*Middle->Image2->CurrentImage, asDecoded);
    }
}

TEST_F(StepInFolderTest, APictureShownBeforeIsReadAgainWhenSteppedBackTo)
{
    Open(*Middle, Path(QStringLiteral("a.png")));
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    // The clock is not moved ahead here and no later file time is waited for, so old and new file
    // may carry the same time. The size, 12 by 12 instead of 10 by 10, shows which one was read.
    WritePng(Path(QStringLiteral("a.png")), FilledPicture({12, 12}, Qt::green));
    Middle->Viewer->Step(-1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(12, 12));
}

TEST_F(StepInFolderTest, SteppingPastASlowPictureAnswersAtOnce)
{
    // Between a.png and B.jpg, a picture that takes a while to decode.
    const QString slow = WriteFile(Path(QStringLiteral("aslow.png")), test::ZeroPng(6000, 6000, 8));
    Open(*Middle, Path(QStringLiteral("a.png")));
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(Middle->Viewer->IsOpening());
    // While a load is under way there are two positions: WantedPath has moved on to the slow
    // picture, and ImagePath still names the one on the panel.
    EXPECT_EQ(Middle->Viewer->WantedPath(), slow);
    EXPECT_EQ(Middle->ImagePath, Path(QStringLiteral("a.png"))) << "the shown picture stays meanwhile";

    // Goes on from the wanted picture, not the shown one; counted from a.png it would ask for
    // aslow.png again and never get past it.
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, Path(QStringLiteral("B.jpg")));
    EXPECT_GT(OpeningThreads().activeThreadCount(), 0) << "shown while the slow decode still runs";
    // When the abandoned decode ends, its picture does not take the place of the one asked for.
    OpeningThreads().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(Middle->ImagePath, Path(QStringLiteral("B.jpg")));
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(20, 20));
}

TEST_F(StepInFolderTest, AFolderWithoutPicturesLeavesTheShownOneAlone)
{
    QTemporaryDir bare;
    const QString shown =
        WritePng(bare.filePath(QStringLiteral("shown.bmp")), FilledPicture({10, 10}, Qt::red));
    WriteFile(bare.filePath(QStringLiteral("notes.txt")), "text");
    Open(*Middle, shown);
    // An unchanged key after each step means that the image was not replaced, even by an equal
    // one.
    const qint64 key = Middle->Image2->CurrentImage->cacheKey();
    test::MessageBoxCatcher boxes;
    for (const int direction : {+1, -1}) {
        Middle->Viewer->Step(direction);
        EXPECT_EQ(Middle->ImagePath, shown);
        EXPECT_EQ(Middle->Image2->CurrentImage->cacheKey(), key);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(StepInFolderTest, AVanishedFolderIsReportedAndTheShownPictureStays)
{
    // The folder's list may already be in memory or may never have been read; both must end in the
    // same report. After reading, the first case opens a.png again, so that both lose the folder
    // with the red picture shown.
    const struct {
        const char *Name;
        bool ReadBefore;
    } cases[] = {{"read before it vanished", true}, {"never read", false}};
    for (const auto &c : cases) {
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("going"));
        const QString shown = WritePng(folder + QStringLiteral("/a.png"), FilledPicture({10, 10}, Qt::red));
        WritePng(folder + QStringLiteral("/b.png"), FilledPicture({10, 10}, Qt::blue));
        Open(*Middle, shown);
        if (c.ReadBefore) {
            Middle->Viewer->Step(+1);
            ASSERT_TRUE(test::WaitForPicture(*Middle));
            Open(*Middle, shown);
        }
        ASSERT_TRUE(QDir(folder).removeRecursively());

        // Stands before the step because the box is expected by the time Step returns; its count
        // is checked with no waiting in between.
        test::MessageBoxCatcher boxes;
        Middle->Viewer->Step(+1);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.Name;
        EXPECT_EQ(boxes.Boxes()[0].Title, u"Orrelin");
        EXPECT_EQ(boxes.Boxes()[0].Text, QStringLiteral("The folder %1 cannot be read.").arg(folder));
        EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Critical);
        EXPECT_EQ(Middle->ImagePath, shown) << c.Name;
        // Red is a.png; blue would mean that b.png, decoded before the folder went, had been
        // shown.
        EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(5, 5), QColor(Qt::red)) << c.Name;
    }
}

TEST_F(StepInFolderTest, PicturesAddedOrRemovedWhileShownAreSeenAtTheNextStep)
{
    Open(*Middle, Path(QStringLiteral("a.png")));
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    ASSERT_EQ(Middle->ImagePath, Path(QStringLiteral("B.jpg")));

    // The folder is followed: news of the change arrives through the event loop.
    Picture(QStringLiteral("b2.png"), {22, 22});
    QFile::remove(Path(QStringLiteral("c.gif")));
    QFile::rename(Path(QStringLiteral("other.bmp")), Path(QStringLiteral("renamed.bmp")));
    // Asks for the same folder again on each round until the new name is listed. Stepping before
    // the news has arrived could still follow the old list.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return Middle->Viewer->FileListBox1.SetDirectory(Pictures.path()) &&
               Middle->Viewer->FileListBox1.Items().contains(QStringLiteral("b2.png"));
    }));
    // The folder now holds a.png, B.jpg, b2.png and renamed.bmp in stepping order, so three steps
    // from B.jpg take in the added and the renamed file and then wrap to a.png.
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        Middle->Viewer->Step(+1);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        visited.append(QFileInfo(Middle->ImagePath).fileName());
    }
    EXPECT_EQ(visited, (QStringList{"b2.png", "renamed.bmp", "a.png"}));
}

TEST_F(StepInFolderTest, TheShownFileRemovedStaysUntilTheNextStepWhichGoesOnFromItsPlace)
{
    for (const auto &[direction, name] : {std::pair{+1, "c.gif"}, std::pair{-1, "a.png"}}) {
        // Written again on each round, as the round before removed it.
        const QString shown = Picture(QStringLiteral("B.jpg"), {20, 20});
        Open(*Middle, shown);
        const qint64 key = Middle->Image2->CurrentImage->cacheKey();
        ASSERT_TRUE(QFile::remove(shown));
        // Waits until the list has dropped the name, so that the step must work out where B.jpg
        // used to stand: after a.png and before c.gif.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return Middle->Viewer->FileListBox1.SetDirectory(Pictures.path()) &&
                   !Middle->Viewer->FileListBox1.Items().contains(QStringLiteral("B.jpg"));
        }));
        EXPECT_EQ(Middle->Image2->CurrentImage->cacheKey(), key) << direction;
        EXPECT_EQ(Middle->ImagePath, shown) << direction;
        Middle->Viewer->Step(direction);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        EXPECT_EQ(Middle->ImagePath, Path(QString::fromLatin1(name))) << direction;
    }
}

TEST_F(StepInFolderTest, AStepPassesOverFilesThatCannotBeRead)
{
    // Both names fall between B.jpg and c.gif, so a step in either direction has to pass two
    // unreadable files in a row, and does so without leaving a message.
    WriteFile(Path(QStringLiteral("b1.png")), "not a picture");
    WriteFile(Path(QStringLiteral("b3.png")), "nor this");
    Open(*Middle, Path(QStringLiteral("B.jpg")));
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, Path(QStringLiteral("c.gif")));
    EXPECT_EQ(Middle->Image2->PanelMessage(), QString());
    Middle->Viewer->Step(-1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, Path(QStringLiteral("B.jpg")));

    // With nothing else readable, the step comes round, the picture stays and the panel says why.
    QTemporaryDir lone;
    const QString only =
        WritePng(lone.filePath(QStringLiteral("only.png")), FilledPicture({10, 10}, Qt::red));
    WriteFile(lone.filePath(QStringLiteral("p.png")), "no");
    WriteFile(lone.filePath(QStringLiteral("q.png")), "no");
    Open(*Middle, only);
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, only);
    // The step tries p.png, then q.png, then is back at only.png. Of the two failures the panel
    // names the last.
    EXPECT_EQ(Middle->Image2->PanelMessage(), QStringLiteral("Cannot open q.png: not a picture"));
}

TEST_F(StepInFolderTest, SeveralFilesOnTheCommandLineAreSteppedInTheirOrder)
{
    QTemporaryDir other;
    // Neither in name order nor from one folder, so a list sorted by name or read from a folder
    // could not give the expected order.
    const QStringList given = {
        Path(QStringLiteral("c.gif")),
        WritePng(other.filePath(QStringLiteral("x.png")), FilledPicture({5, 5}, Qt::red)),
        Path(QStringLiteral("a.png"))};
    Middle = Folder.Start(given);
    EXPECT_EQ(Middle->ImagePath, given[0]);
    QStringList visited;
    // Three steps forward give x.png, a.png and, wrapping, c.gif; the step back wraps the other
    // way to a.png.
    for (const int direction : {+1, +1, +1, -1}) {
        Middle->Viewer->Step(direction);
        ASSERT_TRUE(test::WaitForPicture(*Middle));
        visited.append(Middle->ImagePath);
    }
    EXPECT_EQ(visited, (QStringList{given[1], given[2], given[0], given[2]}));
    // Opened from a drop, a picture steps in its folder again.
    Open(*Middle, given[1]);
    // x.png is alone in its folder, so the step comes back to it. Had the command line's list
    // still been in force, a.png would have followed.
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, given[1]);
}

TEST_F(StepInFolderTest, WithNoPictureYetStepsInTheStartingWorkingFolder)
{
    const QString before = QDir::currentPath();
    // The working folder is the pictures folder just while the window starts and is put back
    // before the first step, so the steps must use the folder noted at the start. Putting it back
    // also keeps later tests from running in a temporary folder.
    ASSERT_TRUE(QDir::setCurrent(Pictures.path()));
    auto fresh = Folder.Start();
    QDir::setCurrent(before);

    fresh->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*fresh));
    EXPECT_EQ(fresh->ImagePath, Path(QStringLiteral("a.png")));
    // Clearing the path stands for having no picture. With none to start from, a step forward
    // takes the first of the folder and a step back the last.
    fresh->ImagePath.clear();
    fresh->Viewer->Step(-1);
    ASSERT_TRUE(test::WaitForPicture(*fresh));
    EXPECT_EQ(fresh->ImagePath, Path(QStringLiteral("other.bmp")));
}

} // namespace
} // namespace orrelin
