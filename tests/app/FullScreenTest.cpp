// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/FormGroup.h"
#include "platform/IniFile.h"
#include "toolbar/ToolbarPanel.h"
#include "view/FileDrop.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Takes the viewer in and out of full screen and checks the window group's rectangle, the
// picture's size and place, the frames, the saved placement and the pointer. Most tests open a
// picture, note the window's bounds, enter full screen and compare with those bounds after
// leaving. The expected sizes rest on a screen of 1280 by 1024 with its origin at (0, 0).
constexpr QSize ScreenArea(1280, 1024);

class FullScreenTest : public test::GroupTest {
protected:
    // The window is shown before each test, so that its frames are on the screen when full screen
    // is entered and can be seen to go and come back.
    void SetUp() override { Middle->Show(); }
    void Open(const QString &path) { test::Open(*Middle, path); }
    [[nodiscard]] bool FramesShow() const
    {
        // The four frames are of different classes; the list holds them as pointers to their
        // common base so that one loop can ask them all.
        for (const Form *frame : std::initializer_list<const Form *>{Middle->frmTop, Middle->frmLeft,
                                                                     Middle->frmRight, Middle->frmBottom}) {
            if (!frame->NativeShown())
                return false;
        }
        return true;
    }
    // The picture panel's rectangle on the screen.
    [[nodiscard]] QRect PanelOnScreen() const
    {
        // The panel's geometry is relative to the main window, so the window's top left corner is
        // added to get screen coordinates.
        return Middle->Image2->geometry().translated(Middle->BoundsRect().topLeft());
    }
};

TEST_F(FullScreenTest, ThePictureAloneCoversTheScreenFittedAndNeverEnlarged)
{
    // The scale is the smallest of 1, 1280 / width and 1024 / height. For wide.png that is 0.5,
    // giving 1280x500; for tall.png it is 0.25, giving 250x1024; small.png stays at 1.
    const struct {
        const char *Name;
        QSize Picture;
        QSize Shown;
    } cases[] = {
        {"small.png", QSize(200, 100), QSize(200, 100)},   // never past 1:1
        {"wide.png", QSize(2560, 1000), QSize(1280, 500)}, // fitted to the width
        {"tall.png", QSize(1000, 4096), QSize(250, 1024)}, // fitted to the height
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Picture(c.Name, c.Picture));
        // Noted after opening, as the window takes its size from the picture; leaving full screen
        // must restore exactly this rectangle.
        const QRect windowed = Middle->BoundsRect();
        Middle->EnterFullScreen();
        ASSERT_TRUE(Middle->IsFullScreen());
        EXPECT_EQ(Middle->Group().NativeRect(), QRect(QPoint(0, 0), ScreenArea));
        EXPECT_FALSE(FramesShow());
        EXPECT_TRUE(Middle->Toolbar->isHidden());
        // Centred on the skin's colour.
        const QRect panel = PanelOnScreen();
        EXPECT_EQ(panel.size(), c.Shown);
        // QRect::center rounds to whole pixels: the screen's columns 0 to 1279 have their middle
        // at 639, and so has a panel 200 wide that starts at 540.
        EXPECT_EQ(panel.center(), QRect(QPoint(0, 0), ScreenArea).center());
        EXPECT_TRUE(Middle->autoFillBackground());
        EXPECT_EQ(Middle->palette().color(QPalette::Window), Middle->WindowColor());

        // Back exactly where it stood, in the same look.
        Middle->LeaveFullScreen();
        EXPECT_FALSE(Middle->IsFullScreen());
        EXPECT_EQ(Middle->BoundsRect(), windowed);
        EXPECT_TRUE(FramesShow());
        EXPECT_FALSE(Middle->Toolbar->isHidden());
        // An empty string means that the frames stand correctly around the window.
        EXPECT_EQ(test::GroupFramingFault(*Middle), QString());
    }
}

TEST_F(FullScreenTest, ALargeJpegOpenedInFullScreenIsFittedAtItsOwnSizeWhileItsReducedCopyShows)
{
    Open(Picture("small.png", QSize(200, 100)));
    Middle->EnterFullScreen();
    // Decoded first at a quarter of its size, for the window it would open in.
    const QString path = Pictures.filePath(QStringLiteral("photo.jpg"));
    // Both 1280 / 3000 and 1024 / 2400 come to about 0.427, so the fitted photo fills the screen
    // exactly. A quarter copy is only 750x600 and, never being enlarged, would show at that size
    // if it were fitted by its own pixels.
    QImage photo(QSize(3000, 2400), QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(path, "JPEG", 90));
    Open(path);
    // The last check means something only while the reduced copy is shown, so the test stops here
    // if the full picture is already in place.
    ASSERT_LT(Middle->Image2->CurrentImage->width(), 3000) << "the reduced copy shows first";
    EXPECT_EQ(PanelOnScreen().size(), QSize(1280, 1024));
}

TEST_F(FullScreenTest, KeysAndADoubleClickGoInAndEscapeComesOut)
{
    Open(Picture("a.png", QSize(300, 200)));
    const QRect windowed = Middle->BoundsRect();
    // Each key is a toggle: the first press enters full screen and the second leaves it.
    for (const Qt::Key key : {Qt::Key_F11, Qt::Key_F}) {
        QTest::keyClick(Middle->Image2, key);
        EXPECT_TRUE(Middle->IsFullScreen()) << key;
        QTest::keyClick(Middle->Image2, key);
        EXPECT_FALSE(Middle->IsFullScreen()) << key;
    }
    // Sent to the picture panel itself, at a point inside the 300x200 picture.
    QTest::mouseDClick(Middle->Image2, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(Middle->IsFullScreen());
    // Esc leaves full screen and does not close.
    QTest::keyClick(Middle->Image2, Qt::Key_Escape);
    EXPECT_FALSE(Middle->IsFullScreen());
    EXPECT_EQ(Middle->BoundsRect(), windowed);
    // A right double click is no way in.
    QTest::mouseDClick(Middle->Image2, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(Middle->IsFullScreen());
}

TEST_F(FullScreenTest, SteppingAndTurningInFullScreenFitTheWindowAnewOnLeaving)
{
    Open(Picture("a.png", QSize(400, 300)));
    Picture("b.png", QSize(300, 600));
    const QRect windowed = Middle->BoundsRect();
    Middle->EnterFullScreen();
    // Goes from a.png to b.png, whose shape differs, so the window's old size no longer fits on
    // leaving.
    Middle->Viewer->Step(+1);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(QFileInfo(Middle->ImagePath).fileName(), u"b.png");
    EXPECT_EQ(Middle->Group().NativeRect(), QRect(QPoint(0, 0), ScreenArea)) << "the screen stays covered";
    // 300x600 fits the screen without reduction and shows 1:1; after the quarter turn, 600x300
    // fits as well.
    EXPECT_EQ(PanelOnScreen().size(), QSize(300, 600));
    // A quarter turn turns the panel on the screen.
    QTest::keyClick(Middle->Image2, Qt::Key_R);
    EXPECT_EQ(PanelOnScreen().size(), QSize(600, 300));

    Middle->LeaveFullScreen();
    // Only the corner is kept from before. The size follows the turned b.png, 600x300, and not the
    // 400x300 of the picture full screen was entered with.
    EXPECT_EQ(Middle->BoundsRect().topLeft(), windowed.topLeft());
    EXPECT_EQ(Middle->Image2->size(), QSize(600, 300));
    EXPECT_EQ(test::GroupFramingFault(*Middle), QString());
}

TEST_F(FullScreenTest, TheSettingsKeepTheWindowNotTheScreen)
{
    Open(Picture("a.png", QSize(400, 300)));
    const QRect windowed = Middle->BoundsRect();
    Middle->EnterFullScreen();
    // Destroys the window while it is still in full screen; the placement has to be in the
    // settings file by the time this returns.
    Middle.reset();
    const IniFile settings(Folder.SettingsPath());
    const auto read = [&](const char *key) {
        // A missing key reads as -1, so a placement that was not saved cannot pass for the noted
        // width and height.
        return settings.ReadInteger(QStringLiteral("Placement"), QString::fromLatin1(key), -1);
    };
    EXPECT_EQ(QRect(read("X"), read("Y"), read("Width"), read("Height")), windowed);
}

TEST_F(FullScreenTest, ThePointerHidesAtRestAndShowsOnAMove)
{
    Open(Picture("a.png", QSize(400, 300)));
    // Set before entering, so that the first wait already uses the short delay of 30 ms and the
    // test does not take long.
    Middle->Image2->PointerHideMs = 30;
    Middle->EnterFullScreen();
    const auto hidden = [] {
        // overrideCursor returns null when no override is set, which counts as a visible pointer.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::BlankCursor;
    };
    QTRY_VERIFY(hidden());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the next line sees the pointer shown
    // before the delay can hide it again.
    QCoreApplication::sendEvent(Middle->Image2, &move);
    EXPECT_FALSE(hidden());
    // The move also starts a new wait, so the pointer hides a second time without another event.
    QTRY_VERIFY(hidden());
    // Leaving gives the pointer back for good: no hide is left to come, and a move starts none.
    Middle->LeaveFullScreen();
    EXPECT_FALSE(hidden());
    EXPECT_FALSE(Middle->Image2->PointerHidePending());
    QMouseEvent again(QEvent::MouseMove, QPointF(9, 9), QPointF(9, 9), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    // The same kind of move that started a wait in full screen must start none in the window.
    QCoreApplication::sendEvent(Middle->Image2, &again);
    EXPECT_FALSE(Middle->Image2->PointerHidePending());
    EXPECT_FALSE(hidden());
}

} // namespace
} // namespace orrelin
