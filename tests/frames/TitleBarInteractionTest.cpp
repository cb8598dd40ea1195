// SPDX-License-Identifier: MIT
#include "SkinFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// A caption button picture: opaque colour, with a fully transparent 4 x 4 block at its
// bottom-right corner.
QImage CaptionButtonPicture(QColor colour)
{
    // The format needs an alpha channel, or the block cleared below would turn black instead of
    // transparent.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(colour);
    for (int y = 12; y < 16; ++y) {
        for (int x = 12; x < 16; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return picture;
}

class TitleBarInteractionTest : public ::testing::Test {
protected:
    // Skin files are written before Start, which the tests rely on for their first pictures. With
    // the middle window at 100,100 and 300 by 200, the title bar lies at 95,80 and is 310 by 20.
    void SetUp() override
    {
        // Close at (10, 2), minimise overlapping it at (20, 2), maximise and roll further right.
        Skin.Values(
            "[left]\nWidth=5\n[right]\nWidth=5\n[top]\nHeight=20\nRolledUpHeight=16\n[bottom]\nHeight=7\n"
            "[Buttons]\nCloseX=10\nCloseY=2\nMinX=20\nMinY=2\nMaxX=50\nMaxY=2\nRollX=70\nRollY=2\n");
        // The spelling, with its mixed capitals, has to match the names the program asks for
        // wherever file names are case-sensitive.
        const char *names[][2] = {{"active_close.png", "mouseover_close.png"},
                                  {"active_min.png", "mouseover_Min.png"},
                                  {"active_max.png", "mouseover_Max.png"},
                                  {"active_Roll.png", "mouseover_Roll.png"}};
        // Red for the normal state and green under the mouse, so one pixel tells which picture was
        // drawn.
        for (const auto &[active, over] : names) {
            Skin.Picture(QString::fromLatin1(active), CaptionButtonPicture(QColor(200, 0, 0)));
            Skin.Picture(QString::fromLatin1(over), CaptionButtonPicture(QColor(0, 200, 0)));
        }
        Middle = Folder.Start();
        Middle->PlaceWindowGroup(100, 100, 300, 200);
        Middle->Show();
    }

    // Usable once SetUp has started the program.
    TfrmTop &Top() const { return *Middle->frmTop; }

    test::ProgramFolder Folder;
    test::ScreenSizeScope Screen{QSize(1280, 1024)};
    test::SkinWriter Skin{Folder.File(QStringLiteral("Skins/Default"))};
    std::unique_ptr<TfrmMiddle> Middle;
};

// Close covers columns 10 to 25 and rows 2 to 17, and minimise columns 20 to 35. Point 23,16 is
// pixel 13,14 of close, which is transparent, but pixel 3,14 of minimise, which is opaque, so the
// hit passes through to 2.
TEST_F(TitleBarInteractionTest, ButtonsHitStrictlyInsideTheirVisiblePixels)
{
    const struct {
        int X, Y, Expected;
    } cases[] = {
        {15, 8, 1},              // inside close
        {10, 8, 0},              // its left column does not count
        {15, 2, 0},              // nor its top row
        {11, 3, 1},  {24, 8, 1}, // where close and minimise overlap, close wins
        {33, 8, 2},              // minimise alone
        {23, 16, 2},             // close's transparent corner, minimise's visible pixel
        {34, 16, 0},             // minimise's transparent corner: nothing
        {55, 5, 3},  {75, 5, 4}, {200, 5, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Top().ButtonAt(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST_F(TitleBarInteractionTest, EveryButtonHasATooltip)
{
    const struct {
        QPoint At;
        const char *Text;
    } cases[] = {{{15, 8}, "Close (Q)"},
                 {{33, 8}, "Minimise"},
                 {{55, 5}, "Fit the window to the picture"},
                 {{75, 5}, "Roll up"},
                 {{200, 5}, ""}};
    for (const auto &c : cases) {
        // A real help event goes through the window's own event handling, with the point in both
        // bar and screen coordinates.
        QHelpEvent help(QEvent::ToolTip, c.At, Top().mapToGlobal(c.At));
        QCoreApplication::sendEvent(&Top(), &help);
        // Over no button the tooltip goes, after Qt's short fade.
        if (*c.Text == 0)
            QTRY_VERIFY(!QToolTip::isVisible());
        else
            EXPECT_EQ(QToolTip::text().toStdString(), c.Text);
    }
    // The flag is set without rolling anything, because the text is asked for directly. It is put
    // back afterwards.
    Middle->RolledUp = true;
    EXPECT_EQ(Top().ButtonToolTip(4), u"Roll down");
    Middle->RolledUp = false;
}

TEST_F(TitleBarInteractionTest, HoverLightsTheButtonAndStaysWhenTheMouseLeaves)
{
    // Column 33 is beyond close's last column, 25, so minimise is hit without any overlap.
    Top().FormMouseMove(33, 8);
    EXPECT_EQ(Top().HoverButton, 2);
    EXPECT_EQ(Top().LayeredPicture().pixelColor(33, 8), QColor(0, 200, 0))
        << "rendered with its mouse-over picture";
    Top().FormMouseMove(200, 5);
    EXPECT_EQ(Top().HoverButton, 0);
    // The same pixel is red again, so the bar was redrawn when the hover ended and not just the
    // number reset.
    EXPECT_EQ(Top().LayeredPicture().pixelColor(33, 8), QColor(200, 0, 0));
}

// The group keeps the pointer's offset from the press for the whole drag: the movement before
// the first motion event counts, and so does the movement after the last tick.
TEST_F(TitleBarInteractionTest, DraggingKeepsThePointersOffsetFromThePressToTheRelease)
{
    // The first two numbers are in the bar's coordinates, the pair is on the screen. The pair
    // serves as the starting point for the later moves.
    Top().FormMouseDown(150, 10, {300, 110});
    EXPECT_TRUE(Top().BarPressed);
    Top().FormMouseMove(160, 15, {310, 115});
    // Fatal, because without a drag run by the program the rectangles below mean nothing.
    ASSERT_TRUE(Top().Following) << "no window manager offscreen: the program drags";
    EXPECT_EQ(Middle->BoundsRect(), QRect(110, 105, 300, 200)) << "the first movement counts";
    // Given at the press's own bar position, as the window has caught up. The screen point is
    // 30,25 from the press, so the middle window goes to 130,125, counted from where it started
    // and not from the last step.
    Top().FormMouseMove(150, 10, {330, 135});
    EXPECT_EQ(Middle->BoundsRect(), QRect(130, 125, 300, 200));
    // The frames keep their places around the middle window: 5 to its left and 20 above it. Each
    // side is 207 high, the 200 of the middle window and the 7 of the bottom.
    EXPECT_EQ(Top().BoundsRect(), QRect(125, 105, 310, 20));
    EXPECT_EQ(Middle->frmLeft->BoundsRect(), QRect(125, 125, 5, 207));
    EXPECT_EQ(Middle->frmRight->BoundsRect(), QRect(430, 125, 5, 207));
    EXPECT_EQ(Middle->frmBottom->BoundsRect(), QRect(130, 325, 300, 7));
    // The release is 37,31 from the press. A drag that ended at the last motion would leave the
    // group at 130,125.
    Top().FormMouseUp(Qt::LeftButton, 150, 10, {337, 141}); // no motion came before the release
    EXPECT_FALSE(Top().Following);
    EXPECT_FALSE(Top().BarPressed);
    EXPECT_EQ(Middle->BoundsRect(), QRect(137, 131, 300, 200)) << "the group ends under the release";
    // The skin has no border images: the title bar and the middle window make the window.
    EXPECT_EQ(Middle->Group().geometry(), QRect(132, 111, 310, 220)) << "one native window over the group";
    EXPECT_EQ(test::GroupFramingFault(*Middle), QString());
}

// Without a window manager the group follows the pointer's motion events by their screen
// positions, however far the pointer runs ahead of the window between two events; the cursor's
// own position is never read.
TEST_F(TitleBarInteractionTest, TheDragFollowsTheMotionEventsScreenPositions)
{
    // Taken before anything moves, and used as the fixed origin for the screen positions below.
    const QPoint press = Top().ScreenPoint(150, 10);
    // Parks the cursor far from the drag, so a group that followed it would land somewhere else.
    QCursor::setPos(0, 0);
    const auto send = [&](QEvent::Type type, QPoint screen, Qt::MouseButtons buttons) {
        // The local position is worked out from where the title bar is now, because the bar moves
        // between events. The screen position does not depend on it.
        QMouseEvent event(type, QPointF(screen - Top().BoundsRect().topLeft()), QPointF(screen),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Top(), &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(QEvent::MouseMove, press + QPoint(300, 200), Qt::LeftButton);
    // Steps back by 10 and down by 10. The group must land 290,210 from its start, not at the sum
    // of the two moves.
    send(QEvent::MouseMove, press + QPoint(290, 210), Qt::LeftButton);
    EXPECT_EQ(Middle->BoundsRect(), QRect(390, 310, 300, 200));
    send(QEvent::MouseButtonRelease, press + QPoint(291, 212), Qt::NoButton);
    EXPECT_EQ(Middle->BoundsRect(), QRect(391, 312, 300, 200));
    EXPECT_FALSE(Top().Following);
    // No button is held any more, so this motion must leave the group alone.
    send(QEvent::MouseMove, press + QPoint(400, 400), Qt::NoButton);
    EXPECT_EQ(Middle->BoundsRect(), QRect(391, 312, 300, 200)) << "no drag after the release";
    EXPECT_EQ(test::GroupFramingFault(*Middle), QString());
}

// Covers two ways to not drag: a press that lands on the close button, and a press on the bar let
// go at the same point.
TEST_F(TitleBarInteractionTest, APressOnAButtonOrAReleaseWithoutMoveDoesNotDrag)
{
    Top().FormMouseDown(15, 8);
    EXPECT_FALSE(Top().BarPressed);
    Top().FormMouseDown(150, 10);
    Top().FormMouseUp(Qt::LeftButton, 150, 10);
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 300, 200));
}

TEST_F(TitleBarInteractionTest, MaximiseFitsThePictureOrGives320)
{
    // The release alone sets the button off here, with no press before it. No picture is loaded
    // yet, which gives the 320 by 320 window.
    Top().FormMouseUp(Qt::LeftButton, 55, 5);
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 320, 320));
    // Its size is what the test uses, so the pixels are left uninitialised.
    Middle->Image2->CurrentImage = QImage(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    Top().FormMouseUp(Qt::LeftButton, 55, 5);
    // The window gets 800 by 500 for the picture, keeping its 1600 to 1000 shape, and the
    // toolbar's height is added below that.
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 800, 500 + Middle->ToolbarHeight()));
    // 800 and the 5 of each side.
    EXPECT_EQ(Top().BoundsRect().width(), 810);
}

TEST_F(TitleBarInteractionTest, RollTwiceAndDragWhileRolledUp)
{
    Top().FormMouseUp(Qt::LeftButton, 75, 5);
    EXPECT_TRUE(Middle->RolledUp);
    // The skin's RolledUpHeight, not the 20 of the open bar.
    EXPECT_EQ(Top().Height(), 16);

    // The drag ends 50,50 from the press. The bar's top was at 80 and rolling up keeps it there,
    // so it comes to 130.
    Top().FormMouseDown(150, 10, {300, 110});
    Top().FormMouseMove(151, 10, {301, 110});
    Top().FormMouseMove(150, 10, {350, 160});
    Top().FormMouseUp(Qt::LeftButton, 150, 10, {350, 160});
    EXPECT_EQ(Top().BoundsRect(), QRect(145, 130, 310, 16)) << "only the title bar shows, moved";
    EXPECT_EQ(Middle->Height(), 0) << "the hidden middle window travels at height 0";
    EXPECT_FALSE(Middle->frmBottom->isVisible());

    Top().FormMouseUp(Qt::LeftButton, 75, 5);
    EXPECT_FALSE(Middle->RolledUp);
    // The height of 200 comes back from before the roll, and the position from the drag: 130 and
    // the open bar's 20 give 150.
    EXPECT_EQ(Middle->BoundsRect(), QRect(150, 150, 300, 200));
    EXPECT_EQ(Middle->frmLeft->BoundsRect().topLeft(), QPoint(145, 150));
    EXPECT_EQ(Middle->frmBottom->BoundsRect(), QRect(150, 350, 300, 7));
}

TEST_F(TitleBarInteractionTest, MinimiseButtonAndDoubleClickMinimiseTheGroup)
{
    Top().FormMouseUp(Qt::LeftButton, 33, 8);
    // The state is a set of flags, so the minimised bit is tested on its own and others may be set
    // with it.
    EXPECT_TRUE(Middle->Group().windowState() & Qt::WindowMinimized);
    // Restored first, or the double-click below would find the group minimised already and its
    // check would pass without it.
    Middle->Group().showNormal();
    EXPECT_TRUE(Top().isVisible());
    Top().FormDblClick();
    EXPECT_TRUE(Middle->Group().windowState() & Qt::WindowMinimized);
}

TEST_F(TitleBarInteractionTest, ChoosingASkinReloadsAndRedrawsTheGroup)
{
    // The folder and the name inside the skin differ on purpose of the check: the folder R&B picks
    // the skin, and the message shows Rhythm.
    test::SkinWriter(Folder.File(QStringLiteral("Skins/R&B")))
        .Values("[general]\nname=Rhythm\nauthor=Us\nnotes=Wide\n[left]\nWidth=9\n[right]\nWidth=9\n[top]"
                "\nHeight=30\n"
                "[bottom]\nHeight=9\n");
    test::MessageBoxCatcher boxes;
    Top().DUMMY1Click(QStringLiteral("R&B"));
    // The choice returns before the new skin is in use, so the rectangles can be read only after
    // this wait.
    ASSERT_TRUE(test::WaitForSwitches(*Middle));
    EXPECT_EQ(Middle->SkinDir, u"Skins\\R&B");
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 300, 200)) << "the same middle rectangle";
    // New widths around the same middle window: 100 - 9 = 91, 100 - 30 = 70, and 300 + 9 + 9 =
    // 318.
    EXPECT_EQ(Top().BoundsRect(), QRect(91, 70, 318, 30));
    EXPECT_EQ(Middle->frmBottom->BoundsRect(), QRect(100, 300, 300, 9));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, u"Rhythm by Us\n\nNotes:\nWide");
}

} // namespace
} // namespace orrelin
