// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "ViewTestSupport.h"
#include "app/frmMiddle.h"

#include <QCursor>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::PaintedPanel;

// Counts the paints a widget gets.

// The colour of (10, 10, 10) at alpha 200 over colour, as the selection overlay darkens it.
QColor Darkened(QColor colour)
{
    // The weights 200 and 55 add up to 255, and 127 is half the divisor, which rounds to nearest.
    // Red (255, 0, 0) becomes (63, 8, 8).
    const auto over = [](int c) { return (10 * 200 + c * 55 + 127) / 255; };
    return QColor(over(colour.red()), over(colour.green()), over(colour.blue()));
}

// A difference of 2 per channel passes, so the check doesn't depend on how the painter rounds its
// blend.
bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// Drives the panel inside the real middle window, so opening from disk, window bounds, skin and
// menu take part. The tests set the panel's public zoom, pan and mode directly, then send mouse
// events and read the result from the panel, the window's bounds or a painted image.
class PictureViewTest : public test::GroupTest {
protected:
    // Shows a picture of red, green, blue and yellow quarters in the panel at its own size.
    void ShowQuarters(QSize size)
    {
        // The picture goes through a PNG file, so the test also covers loading it from disk.
        test::Open(*Middle, test::WritePng(Pictures.filePath(QStringLiteral("quarters.png")),
                                           test::QuartersPicture(size)));
        Middle->Show();
        // The tests use picture coordinates as panel coordinates, which holds only if the window
        // has sized itself to the picture.
        ASSERT_EQ(Middle->Image2->size(), size);
    }

    // Turns a point on the panel into screen coordinates, which QCursor works in.
    QPoint Global(QPoint panel) const { return Middle->Image2->mapToGlobal(panel); }

    // A drag on the panel with the cursor really moving, as panning reads the cursor.
    void Drag(Qt::MouseButton button, QPoint from, const std::vector<QPoint> &through)
    {
        // Set before the press, so the drag starts from a known cursor position and not from where
        // an earlier test left it.
        QCursor::setPos(Global(from));
        QTest::mousePress(Middle->Image2, button, {}, from);
        for (const QPoint &at : through) {
            // The cursor has to be in place before the move event arrives, because the handler
            // reads it while handling the event.
            QCursor::setPos(Global(at));
            QTest::mouseMove(Middle->Image2, at);
        }
        QTest::mouseRelease(Middle->Image2, button, {}, through.empty() ? from : through.back());
    }
};

TEST_F(PictureViewTest, PaintsTheZoomedPartOverThePanelAndFollowsItsShape)
{
    ShowQuarters({400, 300});
    Middle->Image2->Zoom = 2;
    Middle->Image2->PanX = 100;
    Middle->Image2->PanY = 50;
    // (100, 50, 200, 150) of the picture, twice as large: the quarters meet at (200, 200).
    QImage painted = PaintedPanel(*Middle);
    EXPECT_EQ(painted.pixelColor(190, 190), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(210, 190), QColor(Qt::green));
    EXPECT_EQ(painted.pixelColor(190, 210), QColor(Qt::blue));
    EXPECT_EQ(painted.pixelColor(210, 210), QColor(Qt::yellow));

    // The window's height includes the toolbar, so its height is added to leave exactly 300 for
    // the panel.
    Middle->PlaceWindowGroup(Middle->Left(), Middle->Top(), 800, 300 + Middle->ToolbarHeight());
    painted = PaintedPanel(*Middle);
    ASSERT_EQ(painted.size(), QSize(800, 300));
    // The visible part is 200 wide on 800 pixels, so its middle, where red meets green, moves from
    // x = 200 to x = 400.
    EXPECT_EQ(painted.pixelColor(390, 190), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(410, 190), QColor(Qt::green));
    EXPECT_EQ(painted.pixelColor(410, 210), QColor(Qt::yellow));
}

TEST_F(PictureViewTest, TheSkinColourShowsOpaqueWhereThePictureIsClear)
{
    // The right half clear.
    QImage picture = test::QuartersPicture({400, 300});
    {
        QPainter painter(&picture);
        // Clear mode sets the pixels to transparent; ordinary blending with a transparent colour
        // would leave the half as it was.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(200, 0, 200, 300, Qt::transparent);
    }
    // PNG stores alpha, so the cleared half is still clear when the file is opened.
    test::Open(*Middle, test::WritePng(Pictures.filePath(QStringLiteral("half.png")), picture));
    Middle->Show();
    // Only the low 8 bits count: 44, 40, 60.
    test::EditSkin(*Middle, [](Skin &skin) { skin.Middle.BackgroundColor = {300, 40, -196}; });
    const QImage painted = PaintedPanel(*Middle);
    EXPECT_EQ(painted.pixelColor(100, 50), QColor(Qt::red));
    // 300 - 256 = 44 and -196 + 256 = 60, while 40 is in range and stays as it is.
    EXPECT_EQ(painted.pixelColor(300, 50), QColor(44, 40, 60));
}

TEST_F(PictureViewTest, NothingIsPaintedWhileRolling)
{
    ShowQuarters({400, 300});
    // Either flag alone is enough to stop painting. The last row clears both and expects red,
    // which shows that painting resumes and ends the test with the flags reset.
    const struct {
        bool Up, Down;
        QColor Expected;
    } cases[] = {{true, false, Qt::magenta}, {false, true, Qt::magenta}, {false, false, Qt::red}};
    for (const auto &c : cases) {
        Middle->RollingUp = c.Up;
        Middle->RollingDown = c.Down;
        EXPECT_EQ(PaintedPanel(*Middle).pixelColor(50, 50), c.Expected) << c.Up << c.Down;
    }
}

TEST_F(PictureViewTest, PanningDragsThePictureWithinItsLimits)
{
    ShowQuarters({1000, 800});
    // The visible part is a quarter of the picture each way, 250 x 200, which puts the limits of
    // the pan at (750, 600). The drag asks for (1400, 1100).
    Middle->Image2->Zoom = 4;
    // The cursor moves left and up: the picture follows it, showing its bottom-right corner.
    Drag(Qt::LeftButton, {500, 400}, {{400, 300}, {100, 100}, {-900, -700}});
    EXPECT_EQ(Middle->Image2->PanX, 750);
    EXPECT_EQ(Middle->Image2->PanY, 600);
    EXPECT_EQ(PaintedPanel(*Middle).pixelColor(10, 10), QColor(Qt::yellow));

    // Moves the pan back by the distance dragged, in panel pixels: 750 - 50 and 600 - 20.
    Drag(Qt::LeftButton, {100, 100}, {{150, 120}});
    EXPECT_EQ(Middle->Image2->PanX, 700);
    EXPECT_EQ(Middle->Image2->PanY, 580);

    // The drag of 1990 both ways is far more than the remaining pan of (700, 580), so it stops at
    // 0 and does not go negative.
    Drag(Qt::LeftButton, {10, 10}, {{2000, 2000}});
    EXPECT_EQ(Middle->Image2->PanX, 0);
    EXPECT_EQ(Middle->Image2->PanY, 0);
    // From (0, 0) the visible 250 x 200 lies wholly inside the red quarter of 500 x 400, even at
    // the panel's far corner.
    EXPECT_EQ(PaintedPanel(*Middle).pixelColor(990, 790), QColor(Qt::red));
}

TEST_F(PictureViewTest, AtZoomOneTheWholePictureShowsAndPanningNeverMovesIt)
{
    ShowQuarters({400, 300});
    // The moves go both ways from the start, so neither limit may let the picture slip when the
    // whole of it is visible.
    Drag(Qt::LeftButton, {200, 150}, {{100, 50}, {350, 250}});
    EXPECT_EQ(Middle->Image2->PanX, 0);
    EXPECT_EQ(Middle->Image2->PanY, 0);
    EXPECT_EQ(PaintedPanel(*Middle).pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(PictureViewTest, MovingWithoutAButtonPansNothing)
{
    ShowQuarters({400, 300});
    Middle->Image2->Zoom = 2;
    QCursor::setPos(Global({200, 150}));
    QTest::mouseMove(Middle->Image2, {200, 150});
    // The real cursor moves as well as the event, since panning reads the cursor; otherwise the
    // test could pass just because the cursor had stood still.
    QCursor::setPos(Global({50, 50}));
    QTest::mouseMove(Middle->Image2, {50, 50});
    EXPECT_EQ(Middle->Image2->PanX, 0);
    EXPECT_EQ(Middle->Image2->PanY, 0);
}

TEST_F(PictureViewTest, ASelectionDarkensTheRestThenCropsToWhatWasShown)
{
    ShowQuarters({400, 300});
    // Turns dragging from panning into selecting.
    Middle->Image2->MoveMode = false;
    QTest::mousePress(Middle->Image2, Qt::LeftButton, {}, {50, 40});
    // The real cursor is not moved here, so the selection has to follow the positions in the
    // events. They run from (50, 40) up to (10, 20), giving the rectangle (10, 20, 40, 20).
    QTest::mouseMove(Middle->Image2, {10, 20});
    const QImage during = PaintedPanel(*Middle);
    EXPECT_EQ(during.pixelColor(30, 30), QColor(Qt::red)) << "the selection stays clear";
    EXPECT_TRUE(Near(during.pixelColor(300, 200), Darkened(Qt::yellow)));
    EXPECT_TRUE(Near(during.pixelColor(100, 30), Darkened(Qt::red)));

    QTest::mouseRelease(Middle->Image2, Qt::LeftButton, {}, {10, 20});
    ASSERT_EQ(Middle->Image2->CurrentImage->size(), QSize(40, 20));
    // The window shrinks to the crop plus its toolbar, and its top-left corner stays at (100,
    // 100).
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 40, 20 + Middle->ToolbarHeight()));
    // Crop pixel (20, 10) is the former panel pixel (30, 30), in the red quarter.
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(20, 10), QColor(Qt::red));
    const QImage after = PaintedPanel(*Middle);
    ASSERT_EQ(after.size(), QSize(40, 20));
    EXPECT_EQ(after.pixelColor(20, 10), QColor(Qt::red)) << "no overlay once the button is up";
}

TEST_F(PictureViewTest, ACropAtZoomTwoKeepsTheMagnifiedPixelsAndTheZoom)
{
    ShowQuarters({200, 200});
    Middle->Image2->MoveMode = false;
    Middle->Image2->Zoom = 2;
    Middle->Image2->PanX = 50;
    Middle->Image2->PanY = 50;
    // The panel shows (50, 50, 100, 100) of the picture: its quarters meet at (100, 100).
    Drag(Qt::LeftButton, {50, 50}, {{150, 150}});
    // The size is that of the selection on the panel, not of the 50 x 50 original pixels beneath
    // it.
    ASSERT_EQ(Middle->Image2->CurrentImage->size(), QSize(100, 100));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(75, 25), QColor(Qt::green));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(25, 75), QColor(Qt::blue));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(75, 75), QColor(Qt::yellow));
    // The zoom stays while the pan goes back to 0, so the window fits the crop but shows only its
    // first 50 x 50 pixels, magnified again.
    EXPECT_EQ(Middle->Image2->Zoom, 2);
    EXPECT_EQ(Middle->Image2->PanX, 0);
    EXPECT_EQ(Middle->Image2->PanY, 0);
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 100, 100 + Middle->ToolbarHeight()));
    // Still at zoom 2: the new picture's top-left quarter fills the panel.
    EXPECT_EQ(PaintedPanel(*Middle).pixelColor(90, 90), QColor(Qt::red));
}

TEST_F(PictureViewTest, ASelectionPastThePanelsEdgeCropsTransparentPixels)
{
    ShowQuarters({400, 300});
    Middle->Image2->MoveMode = false;
    Drag(Qt::LeftButton, {350, 250}, {{420, 300}, {450, 330}});
    // The selection runs to (450, 330) and keeps its full size, though only the first 50 pixels
    // each way lie on the 400 x 300 panel.
    ASSERT_EQ(Middle->Image2->CurrentImage->size(), QSize(100, 80));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(25, 25), QColor(Qt::yellow));
    EXPECT_EQ(qAlpha(Middle->Image2->CurrentImage->pixel(75, 25)), 0);
    EXPECT_EQ(qAlpha(Middle->Image2->CurrentImage->pixel(25, 70)), 0);
}

TEST_F(PictureViewTest, ARightButtonSelectionCropsToo)
{
    ShowQuarters({400, 300});
    Middle->Image2->MoveMode = false;
    Middle->ImagePath = Pictures.filePath(QStringLiteral("quarters.png"));
    // The file's menu opens first and is dismissed; the crop follows.
    test::PopupWatcher watcher;
    Drag(Qt::RightButton, {300, 200}, {{360, 240}});
    // Shows that a menu really opened during the drag, so the crop checked next was made in spite
    // of it.
    EXPECT_TRUE(watcher.Seen.has_value());
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(60, 40));
}

TEST_F(PictureViewTest, ASelectionWithoutAreaCropsNothingAndTakesItsOverlayAway)
{
    ShowQuarters({400, 300});
    // Exposure is a matter of the top-level window, so the wait is on the middle window and not on
    // the panel inside it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Middle.get()));
    Middle->Image2->MoveMode = false;
    const struct {
        const char *Name;
        QPoint From, To;
    } cases[] = {
        {"click", {50, 40}, {50, 40}}, {"across", {50, 40}, {150, 40}}, {"down", {50, 40}, {50, 140}}};
    for (const auto &c : cases) {
        QTest::mousePress(Middle->Image2, Qt::LeftButton, {}, c.From);
        QTest::mouseMove(Middle->Image2, c.To);
        // Paints asked for before the release are done with first.
        QCoreApplication::processEvents();
        // Counts from just before the release; the earlier paints for the press and move have
        // already been handled.
        test::PaintCounter counter(Middle->Image2);
        QTest::mouseRelease(Middle->Image2, Qt::LeftButton, {}, c.To);
        EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(400, 300)) << c.Name;
        // The window must not be fitted to an empty crop, so its size still matches the whole
        // picture and the toolbar.
        EXPECT_EQ(Middle->BoundsRect().size(), QSize(400, 300 + Middle->ToolbarHeight())) << c.Name;
        // The repaint that removes the overlay comes through the event loop, so it is waited for
        // and not expected at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Paints > 0; }, 2000))
            << c.Name << ": the overlay stays";
        EXPECT_EQ(PaintedPanel(*Middle).pixelColor(300, 200), QColor(Qt::yellow)) << c.Name;
    }
}

TEST_F(PictureViewTest, WithoutAPictureASelectionCropsNothing)
{
    Middle->Show();
    Middle->Image2->MoveMode = false;
    // The selection is 60 x 60, so only the missing picture can keep it from cropping.
    Drag(Qt::LeftButton, {20, 20}, {{80, 80}});
    EXPECT_FALSE(Middle->Image2->CurrentImage.has_value());
    // The window keeps the bounds it has with no picture open; a crop would have fitted it to the
    // selection.
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 100, 320, 320));
}

} // namespace
} // namespace orrelin
