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
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Drives the resize through the real frame windows: a press in a zone starts it, moves change the
// middle window's rectangle, and the release ends it, with the other frames following the middle
// window. Most of the tests call the mouse handlers directly, while the last sends Qt events to
// prove which positions count. Every test starts from a shown group whose middle window is at
// 100,100 and measures 300x200.
class BorderResizeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skin has to be written before Folder.Start(). Its numbers make columns 3 to 7 of the
        // left frame, columns 1 to 7 of the right one and rows 1 to 7 of the bottom one the resize
        // bands.
        test::SkinWriter(Folder.File(QStringLiteral("Skins/Default")))
            .Values(
                "[left]\nWidth=8\nResizeBorder1=2\nResizeBorder2=8\n[right]\nWidth=8\nResizeBorder1=0\n"
                "ResizeBorder2=8\nResizeBorder3=20\nResizeBorder4=0\n[top]\nHeight=20\n[bottom]\nHeight=8\n"
                "ResizeBorder1=0\nResizeBorder2=8\n");
        Middle = Folder.Start();
        Middle->PlaceWindowGroup(100, 100, 300, 200);
        Middle->Show();
    }

    // Presses at (x, y) of frame with the pointer at start on the screen, moves it by delta and
    // releases it there.
    void Drag(BorderFrame &frame, QPoint at, QPoint delta)
    {
        // The starting point need not lie on the frame: the zone comes from the position within
        // the frame, and the size from the difference between later screen positions and this one.
        const QPoint start(500, 500);
        frame.FormMouseDown(at.x(), at.y(), start);
        frame.FormMouseMove(at.x(), at.y(), start + delta);
        frame.FormMouseUp(start + delta);
        EXPECT_EQ(frame.Resizing(), ResizeZone::None);
    }

    test::ProgramFolder Folder;
    std::unique_ptr<TfrmMiddle> Middle;
};

TEST_F(BorderResizeWindowTest, EachZoneMovesItsEdges)
{
    // The right frame runs on beside the bottom one, 200 + 8 = 208 rows, so with a ResizeBorder3
    // of 20 the corner takes rows 189 to 207 and a press at row 200 hits it. Column 2 of the left
    // frame is the band's excluded limit, so that drag changes nothing.
    const struct {
        const char *Name;
        int Frame; // 0 left, 1 right, 2 bottom
        QPoint At, Delta;
        QRect Expected;
    } cases[] = {
        {"left edge", 0, {4, 50}, {-10, 3}, QRect(90, 100, 310, 200)},
        {"left, outside the band", 0, {2, 50}, {-10, 0}, QRect(100, 100, 300, 200)},
        {"right edge", 1, {4, 50}, {10, 3}, QRect(100, 100, 310, 200)},
        {"right corner", 1, {4, 200}, {5, 7}, QRect(100, 100, 305, 207)},
        {"bottom edge", 2, {50, 4}, {6, 9}, QRect(100, 100, 300, 209)},
        {"left past the right edge", 0, {4, 50}, {400, 0}, QRect(399, 100, 1, 200)},
    };
    for (const auto &c : cases) {
        // Each case needs the starting rectangle again, because a drag leaves the group resized.
        Middle->PlaceWindowGroup(100, 100, 300, 200);
        BorderFrame *frames[] = {Middle->frmLeft, Middle->frmRight, Middle->frmBottom};
        Drag(*frames[c.Frame], c.At, c.Delta);
        EXPECT_EQ(Middle->BoundsRect(), c.Expected) << c.Name;
        // The frames follow the middle window.
        EXPECT_EQ(Middle->frmRight->BoundsRect().left(), Middle->BoundsRect().right() + 1) << c.Name;
    }
}

TEST_F(BorderResizeWindowTest, CursorShowsTheZone)
{
    const struct {
        int Frame;
        QPoint At;
        Qt::CursorShape Expected;
    } cases[] = {{0, {4, 50}, Qt::SizeHorCursor},
                 {0, {1, 50}, Qt::ArrowCursor},
                 {1, {4, 50}, Qt::SizeHorCursor},
                 {1, {4, 200}, Qt::SizeFDiagCursor},
                 {2, {50, 4}, Qt::SizeVerCursor}};
    for (const auto &c : cases) {
        BorderFrame *frames[] = {Middle->frmLeft, Middle->frmRight, Middle->frmBottom};
        // No press comes before this move, so it only picks the cursor for the zone under it and
        // resizes nothing.
        frames[c.Frame]->FormMouseMove(c.At.x(), c.At.y());
        EXPECT_EQ(frames[c.Frame]->cursor().shape(), c.Expected)
            << c.Frame << " " << c.At.x() << "," << c.At.y();
    }
}

// The resize follows the pointer's motion events wherever they go, by their screen positions:
// a left edge dragged outward keeps its spot under the pointer while the frame moves, and the
// cursor's own position is never read.
TEST_F(BorderResizeWindowTest, TheResizeFollowsTheMotionEventsScreenPositions)
{
    TfrmLeft &left = *Middle->frmLeft;
    const QPoint press = left.ScreenPoint(4, 50);
    // Parks the real cursor far from the drag, so that code reading it instead of the event would
    // produce a different rectangle.
    QCursor::setPos(0, 0);
    const auto send = [&](QEvent::Type type, QPoint screen, Qt::MouseButtons buttons) {
        // The local position is worked out anew for each event, because the left frame moves along
        // with the edge it resizes. Only the screen position gives a steady measure of the drag.
        QMouseEvent event(type, QPointF(screen - left.BoundsRect().topLeft()), QPointF(screen),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&left, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(QEvent::MouseMove, press + QPoint(-30, 7), Qt::LeftButton);
    // Movement counts from the press and not from the previous event: -50 puts the left edge at
    // 100 - 50 = 50 and the width at 350. Adding up -30 and -50 would give 20 and 380.
    send(QEvent::MouseMove, press + QPoint(-50, 9), Qt::LeftButton);
    EXPECT_EQ(Middle->BoundsRect(), QRect(50, 100, 350, 200));
    send(QEvent::MouseButtonRelease, press + QPoint(-55, 9), Qt::NoButton);
    EXPECT_EQ(Middle->BoundsRect(), QRect(45, 100, 355, 200)) << "the release's own movement counts";
    EXPECT_EQ(left.Resizing(), ResizeZone::None);
    send(QEvent::MouseMove, press + QPoint(-80, 9), Qt::NoButton);
    EXPECT_EQ(Middle->BoundsRect(), QRect(45, 100, 355, 200)) << "no resize after the release";
}

} // namespace
} // namespace orrelin
