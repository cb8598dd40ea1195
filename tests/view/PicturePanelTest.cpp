// SPDX-License-Identifier: MIT
#include "view/PicturePanel.h"

#include "TestSupport.h"
#include "ViewTestSupport.h"
#include "view/PanelLink.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace orrelin {
namespace {

// The colour of (10, 10, 10) at alpha 200 over colour, as the selection overlay darkens it.
QColor Darkened(QColor colour)
{
    // Blends in whole numbers, with 127 added so that the division rounds to nearest: 255 gives
    // 16152 / 255 = 63 and 0 gives 2127 / 255 = 8. Yellow therefore becomes (63, 63, 8).
    const auto over = [](int c) { return (10 * 200 + c * 55 + 127) / 255; };
    return QColor(over(colour.red()), over(colour.green()), over(colour.blue()));
}

// Allows 2 steps in each colour channel, since the painter may round its blend differently from
// Darkened. Alpha is not compared.
bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// The window around the panel, as far as the panel sees it: it records what it is asked, and
// fits the panel to a cropped picture as the middle window fits the group.
class WindowStandIn : public PanelLink {
public:
    // Not owned. The fixture sets it once both objects exist, and it must be set before a crop is
    // reported.
    QWidget *Panel = nullptr;
    // The size of each reported crop in order, so a test can check both the size and that there
    // was just one report.
    std::vector<QSize> Cropped;
    std::vector<QString> Commands;
    int Menus = 0;
    bool Rolling = false;

    void JoinFullPicture() override {}
    void PictureCropped(QSize size) override
    {
        Cropped.push_back(size);
        // Resizes the panel while it is still inside its own call, so the panel must cope with a
        // new size at that point.
        Panel->resize(size);
    }
    bool RunViewerCommand(const QString &action) override
    {
        Commands.push_back(action);
        return true;
    }
    bool Image2ContextPopup(std::optional<QPoint>) override
    {
        // Only counts the request and opens no menu, so a right press returns at once and the drag
        // can go on.
        ++Menus;
        return true;
    }
    void PanelPainted() override {}
    [[nodiscard]] bool IsRolling() const override { return Rolling; }
};

class PicturePanelTest : public ::testing::Test {
protected:
    // Runs after both members are built, which is why the link back to the panel is made here and
    // not in an initializer.
    PicturePanelTest() { Window.Panel = &Panel; }

    // Shows a picture of red, green, blue and yellow quarters in the panel at its own size.
    void ShowQuarters(QSize size) { ShowPicture(test::QuartersPicture(size)); }

    void ShowPicture(const QImage &picture)
    {
        // Panel and picture get the same size, so at zoom 1 one picture pixel covers one panel
        // pixel and the tests can use picture coordinates directly.
        Panel.resize(picture.size());
        Panel.ShowPicture({picture, {}});
        Panel.show();
    }

    // The panel as its paint draws it now, over magenta where the paint draws nothing.
    QImage Painted()
    {
        QImage painted(Panel.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::magenta);
        // Renders straight into the image, so a test sees the current state without waiting for a
        // repaint on screen.
        Panel.render(&painted);
        return painted;
    }

    // A press, moves and a release on the panel.
    void Drag(Qt::MouseButton button, QPoint from, const std::vector<QPoint> &through)
    {
        QTest::mousePress(&Panel, button, {}, from);
        for (const QPoint &at : through)
            QTest::mouseMove(&Panel, at);
        // With no moves the release comes where the press was, which makes a plain click.
        QTest::mouseRelease(&Panel, button, {}, through.empty() ? from : through.back());
    }

    // Declared before Panel, which takes a reference to it when built. Members are destroyed in
    // reverse order, so the window also outlives the panel.
    WindowStandIn Window;
    PicturePanel Panel{Window, nullptr};
};

TEST_F(PicturePanelTest, PaintsTheZoomedPartOverThePanelAndFollowsItsShape)
{
    ShowQuarters({400, 300});
    Panel.Zoom = 2;
    Panel.PanX = 100;
    Panel.PanY = 50;
    // (100, 50, 200, 150) of the picture, twice as large: the quarters meet at (200, 200).
    QImage painted = Painted();
    EXPECT_EQ(painted.pixelColor(190, 190), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(210, 190), QColor(Qt::green));
    EXPECT_EQ(painted.pixelColor(190, 210), QColor(Qt::blue));
    EXPECT_EQ(painted.pixelColor(210, 210), QColor(Qt::yellow));

    // Only the width doubles. The same 200 x 150 part is now stretched 4 times across and 2 times
    // down, so the quarters meet at (400, 200).
    Panel.resize(800, 300);
    painted = Painted();
    ASSERT_EQ(painted.size(), QSize(800, 300));
    EXPECT_EQ(painted.pixelColor(390, 190), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(410, 190), QColor(Qt::green));
    EXPECT_EQ(painted.pixelColor(410, 210), QColor(Qt::yellow));
}

TEST_F(PicturePanelTest, TheSkinColourShowsOpaqueWhereThePictureIsClear)
{
    // The right half clear.
    QImage picture = test::QuartersPicture({400, 300});
    {
        QPainter painter(&picture);
        // Needed to erase: in the default mode, painting a transparent colour over the picture
        // changes nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(200, 0, 200, 300, Qt::transparent);
    }
    ShowPicture(picture);
    Panel.SetBackground(QColor(44, 40, 60));
    const QImage painted = Painted();
    EXPECT_EQ(painted.pixelColor(100, 50), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(300, 50), QColor(44, 40, 60));
}

TEST_F(PicturePanelTest, NothingIsPaintedWhileRolling)
{
    ShowQuarters({400, 300});
    // The magenta that Painted fills in first must survive, which shows that the panel drew
    // neither picture nor background.
    Window.Rolling = true;
    EXPECT_EQ(Painted().pixelColor(50, 50), QColor(Qt::magenta));
    Window.Rolling = false;
    EXPECT_EQ(Painted().pixelColor(50, 50), QColor(Qt::red));
}

TEST_F(PicturePanelTest, PanningDragsThePictureWithinItsLimits)
{
    ShowQuarters({1000, 800});
    // At zoom 4 the panel shows 250 x 200 of the picture, so the pan can reach 1000 - 250 = 750
    // and 800 - 200 = 600. The drag below covers 1400 x 1100 and is held at those limits.
    Panel.Zoom = 4;
    // The cursor moves left and up: the picture follows it, showing its bottom-right corner.
    Drag(Qt::LeftButton, {500, 400}, {{400, 300}, {100, 100}, {-900, -700}});
    EXPECT_EQ(Panel.PanX, 750);
    EXPECT_EQ(Panel.PanY, 600);
    EXPECT_EQ(Painted().pixelColor(10, 10), QColor(Qt::yellow));

    // The pan changes by the cursor's distance without dividing by the zoom: 750 - 50 = 700 and
    // 600 - 20 = 580. It starts from the held values, so the excess of the first drag is
    // forgotten.
    Drag(Qt::LeftButton, {100, 100}, {{150, 120}});
    EXPECT_EQ(Panel.PanX, 700);
    EXPECT_EQ(Panel.PanY, 580);

    Drag(Qt::LeftButton, {10, 10}, {{2000, 2000}});
    EXPECT_EQ(Panel.PanX, 0);
    EXPECT_EQ(Panel.PanY, 0);
    EXPECT_EQ(Painted().pixelColor(990, 790), QColor(Qt::red));
}

TEST_F(PicturePanelTest, AtZoomOneTheWholePictureShowsAndPanningNeverMovesIt)
{
    ShowQuarters({400, 300});
    // At zoom 1 the visible part is as large as the picture, which leaves no room to pan.
    Drag(Qt::LeftButton, {200, 150}, {{100, 50}, {350, 250}});
    EXPECT_EQ(Panel.PanX, 0);
    EXPECT_EQ(Panel.PanY, 0);
    EXPECT_EQ(Painted().pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(PicturePanelTest, MovingWithoutAButtonPansNothing)
{
    ShowQuarters({400, 300});
    Panel.Zoom = 2;
    QTest::mouseMove(&Panel, {200, 150});
    // Taken as a drag, this step would pan by (150, 100), which is within the limits at zoom 2, so
    // a wrong pan would show.
    QTest::mouseMove(&Panel, {50, 50});
    EXPECT_EQ(Panel.PanX, 0);
    EXPECT_EQ(Panel.PanY, 0);
}

TEST_F(PicturePanelTest, ASelectionDarkensTheRestThenCropsToWhatWasShown)
{
    ShowQuarters({400, 300});
    // With MoveMode off, a drag marks a selection instead of panning.
    Panel.MoveMode = false;
    QTest::mousePress(&Panel, Qt::LeftButton, {}, {50, 40});
    // The drag runs up and to the left, so the corners have to be put in order: the selection is
    // (10, 20, 40, 20).
    QTest::mouseMove(&Panel, {10, 20});
    const QImage during = Painted();
    EXPECT_EQ(during.pixelColor(30, 30), QColor(Qt::red)) << "the selection stays clear";
    EXPECT_TRUE(Near(during.pixelColor(300, 200), Darkened(Qt::yellow)));
    EXPECT_TRUE(Near(during.pixelColor(100, 30), Darkened(Qt::red)));

    QTest::mouseRelease(&Panel, Qt::LeftButton, {}, {10, 20});
    ASSERT_EQ(Panel.CurrentImage->size(), QSize(40, 20));
    // Compares the whole list, so a second report for the same drag would fail too.
    EXPECT_EQ(Window.Cropped, std::vector<QSize>{QSize(40, 20)});
    EXPECT_EQ(Panel.CurrentImage->pixelColor(20, 10), QColor(Qt::red));
    const QImage after = Painted();
    ASSERT_EQ(after.size(), QSize(40, 20));
    EXPECT_EQ(after.pixelColor(20, 10), QColor(Qt::red)) << "no overlay once the button is up";
}

TEST_F(PicturePanelTest, ACropAtZoomTwoKeepsTheMagnifiedPixelsAndTheZoom)
{
    ShowQuarters({200, 200});
    Panel.MoveMode = false;
    Panel.Zoom = 2;
    Panel.PanX = 50;
    Panel.PanY = 50;
    // The panel shows (50, 50, 100, 100) of the picture: its quarters meet at (100, 100).
    Drag(Qt::LeftButton, {50, 50}, {{150, 150}});
    // The selection covers only 50 x 50 of the original's pixels. The crop has one pixel for each
    // selected panel pixel, so it keeps the doubled size, and the quarters meet at its centre.
    ASSERT_EQ(Panel.CurrentImage->size(), QSize(100, 100));
    EXPECT_EQ(Panel.CurrentImage->pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(Panel.CurrentImage->pixelColor(75, 25), QColor(Qt::green));
    EXPECT_EQ(Panel.CurrentImage->pixelColor(25, 75), QColor(Qt::blue));
    EXPECT_EQ(Panel.CurrentImage->pixelColor(75, 75), QColor(Qt::yellow));
    EXPECT_EQ(Panel.Zoom, 2);
    // The old pan referred to the picture before the crop, so it starts again from the corner.
    EXPECT_EQ(Panel.PanX, 0);
    EXPECT_EQ(Panel.PanY, 0);
    EXPECT_EQ(Window.Cropped, std::vector<QSize>{QSize(100, 100)});
    // Still at zoom 2: the new picture's top-left quarter fills the panel.
    EXPECT_EQ(Painted().pixelColor(90, 90), QColor(Qt::red));
}

TEST_F(PicturePanelTest, ASelectionPastThePanelsEdgeCropsTransparentPixels)
{
    ShowQuarters({400, 300});
    Panel.MoveMode = false;
    Drag(Qt::LeftButton, {350, 250}, {{420, 300}, {450, 330}});
    // The panel ends at (400, 300), 50 pixels into the crop both ways. (25, 25) is on the panel at
    // (375, 275), while (75, 25) and (25, 70) lie to the right of it and below it.
    ASSERT_EQ(Panel.CurrentImage->size(), QSize(100, 80));
    EXPECT_EQ(Panel.CurrentImage->pixelColor(25, 25), QColor(Qt::yellow));
    EXPECT_EQ(qAlpha(Panel.CurrentImage->pixel(75, 25)), 0);
    EXPECT_EQ(qAlpha(Panel.CurrentImage->pixel(25, 70)), 0);
}

TEST_F(PicturePanelTest, ARightButtonSelectionCropsToo)
{
    ShowQuarters({400, 300});
    Panel.MoveMode = false;
    // The file's menu opens first; the crop follows.
    Drag(Qt::RightButton, {300, 200}, {{360, 240}});
    EXPECT_EQ(Window.Menus, 1);
    EXPECT_EQ(Panel.CurrentImage->size(), QSize(60, 40));
}

TEST_F(PicturePanelTest, ASelectionWithoutAreaCropsNothingAndTakesItsOverlayAway)
{
    ShowQuarters({400, 300});
    // A window that is not exposed gets no paint events, and the wait for a repaint below would
    // run out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
    Panel.MoveMode = false;
    // The selections have no width, no height or neither. In none of them is there a pixel to
    // crop.
    const struct {
        const char *Name;
        QPoint From, To;
    } cases[] = {
        {"click", {50, 40}, {50, 40}}, {"across", {50, 40}, {150, 40}}, {"down", {50, 40}, {50, 140}}};
    for (const auto &c : cases) {
        QTest::mousePress(&Panel, Qt::LeftButton, {}, c.From);
        QTest::mouseMove(&Panel, c.To);
        // Paints asked for before the release are done with first.
        QCoreApplication::processEvents();
        // Created just before the release, so only paints that follow from it are counted.
        test::PaintCounter counter(&Panel);
        QTest::mouseRelease(&Panel, Qt::LeftButton, {}, c.To);
        EXPECT_EQ(Panel.CurrentImage->size(), QSize(400, 300)) << c.Name;
        EXPECT_TRUE(Window.Cropped.empty()) << c.Name;
        // A requested repaint arrives later through the event loop, so the test waits up to 2
        // seconds for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Paints > 0; }, 2000))
            << c.Name << ": the overlay stays";
        EXPECT_EQ(Painted().pixelColor(300, 200), QColor(Qt::yellow)) << c.Name;
    }
}

TEST_F(PicturePanelTest, WithoutAPictureASelectionCropsNothing)
{
    Panel.resize(320, 320);
    Panel.show();
    Panel.MoveMode = false;
    // This selection has an area, so the lack of a picture is the only reason for not cropping.
    Drag(Qt::LeftButton, {20, 20}, {{80, 80}});
    EXPECT_FALSE(Panel.CurrentImage.has_value());
    EXPECT_TRUE(Window.Cropped.empty());
}

TEST_F(PicturePanelTest, TheWheelStepsAndADoubleClickAsksForFullScreen)
{
    ShowQuarters({400, 300});
    // The event is built by hand and sent directly, so the handler has finished when the lambda
    // returns. A wheel notch is an angle of 120: -120 gives one step forward and 240 gives two
    // steps back.
    const auto wheel = [&](QPoint angle) {
        QWheelEvent event(QPointF(10, 10), Panel.mapToGlobal(QPointF(10, 10)), {}, angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&Panel, &event);
    };
    wheel({0, -120});
    wheel({0, 240});
    wheel({0, 60}); // half a notch: no step yet
    QTest::mouseDClick(&Panel, Qt::LeftButton, {}, {20, 20});
    // The order and number of commands must match, so a step taken for the half notch would show
    // up as an extra entry.
    EXPECT_EQ(Window.Commands, (std::vector<QString>{QStringLiteral("next"), QStringLiteral("prev"),
                                                     QStringLiteral("prev"), QStringLiteral("fullscreen")}));
}

TEST_F(PicturePanelTest, OnlyThePictureAsDecodedIsHandedBack)
{
    const QImage decoded = test::QuartersPicture({40, 30});
    ShowPicture(decoded);
    // A wrong key is refused and leaves the picture in place, as the next call with the right key
    // still gets it.
    EXPECT_FALSE(Panel.ReleasePicture(decoded.cacheKey() + 1).has_value());
    const auto released = Panel.ReleasePicture(decoded.cacheKey());
    ASSERT_TRUE(released.has_value());
    // A QImage copy keeps its cache key until it is changed, so equal keys mean that the decoded
    // image came back itself and not a converted one.
    EXPECT_EQ(released->Picture.cacheKey(), decoded.cacheKey());
    // A turn makes another picture, which is not handed back as the file's.
    Panel.CurrentImage = Panel.CurrentImage->mirrored(true, false);
    EXPECT_FALSE(Panel.ReleasePicture(decoded.cacheKey()).has_value());
}

} // namespace
} // namespace orrelin
