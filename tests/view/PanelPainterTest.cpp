// SPDX-License-Identifier: MIT
#include "view/PanelPainter.h"

#include "ViewTestSupport.h"
#include "picture/Halves.h"
#include "view/ViewRules.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Checks how a panel's picture, message and selection are painted, how a selection is cropped out,
// and how halved copies serve shrunk views. Most tests build a view with ViewOf, hand it to
// ComposePanel, CropPanel or PaintPanel together with a PictureLevels, and compare the resulting
// pixels with expected colours or with a second image. A view points to its picture instead of
// owning it, so the image has to outlive the calls that use the view. This colour is the shared
// backdrop: a pixel that equals it shows where no picture was drawn.
const QColor Background(20, 40, 60);

// Fine detail everywhere, so any shift or resampling difference shows.
QImage Detailed(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        // The products wrap at 256, so neighbours differ strongly: (1, 0) is (37, 0, 11), (0, 1)
        // is (0, 53, 11) and (7, 0) has red 259 - 256 = 3. qRgb makes the pixels opaque, which
        // keeps them valid in a premultiplied format.
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 11) & 0xFF));
    }
    return picture;
}

// Builds a view that keeps the given pointer, so the caller's image must stay alive while the view
// is in use. A null picture is allowed and stands for a panel with nothing to show.
PanelView ViewOf(const QImage *picture, QSize panel, double panX, double panY, int zoom)
{
    PanelView view;
    view.Panel = panel;
    view.Background = Background;
    view.Picture = picture;
    // The source part is worked out from the picture's size, so without a picture Source keeps its
    // default.
    if (picture)
        view.Source = SourceRect(picture->size(), panX, panY, zoom);
    return view;
}

// One panel pixel, in panel and not picture coordinates, and the colour it must have.
struct Spot {
    QPoint At;
    QColor Expected;
};

TEST(PanelPainterTest, StretchesTheSourceRectOverTheWholePanel)
{
    const QImage quarters = test::QuartersPicture({400, 300});
    const QImage large = test::QuartersPicture({1600, 1200});
    const QImage empty;
    QImage clear(400, 300, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    // At zoom 2 the source part is 400 / 2 by 300 / 2, that is 200 x 150. On the 800 wide panel it
    // is stretched 4 times across and 2 times down, so the picture's centre, 100 pixels into the
    // part both ways, lands at (400, 200). The pan (350, 290) is held to (200, 150), the furthest
    // at which 200 x 150 still fits, and only the yellow quarter shows. At the enormous zoom the
    // part is a tiny fraction of a pixel near (10, 10), so the panel is red from corner to corner.
    const struct {
        const char *Name;
        const QImage *Picture;
        QSize Panel;
        double PanX, PanY;
        int Zoom;
        std::vector<Spot> Spots;
    } cases[] = {
        {"whole picture",
         &quarters,
         {400, 300},
         0,
         0,
         1,
         {{{100, 75}, Qt::red}, {{300, 75}, Qt::green}, {{100, 225}, Qt::blue}, {{300, 225}, Qt::yellow}}},
        // (100, 50, 200, 150) of the picture: its quarters meet at panel (200, 200).
        {"zoom 2, panned",
         &quarters,
         {400, 300},
         100,
         50,
         2,
         {{{190, 190}, Qt::red}, {{210, 190}, Qt::green}, {{190, 210}, Qt::blue}, {{210, 210}, Qt::yellow}}},
        // The same part stretched to a wider panel: nothing is centred or kept in proportion.
        {"zoom 2, wider panel",
         &quarters,
         {800, 300},
         100,
         50,
         2,
         {{{390, 190}, Qt::red}, {{410, 190}, Qt::green}, {{390, 210}, Qt::blue}, {{410, 210}, Qt::yellow}}},
        {"shrunk to a quarter",
         &large,
         {400, 300},
         0,
         0,
         1,
         {{{100, 75}, Qt::red}, {{300, 75}, Qt::green}, {{100, 225}, Qt::blue}, {{300, 225}, Qt::yellow}}},
        // A pan kept after zooming out reaches past the picture's edge: the view stays within
        // the picture, which at zoom 1 shows whole.
        {"pan past the right edge",
         &quarters,
         {400, 300},
         200,
         0,
         1,
         {{{100, 75}, Qt::red}, {{300, 75}, Qt::green}, {{100, 225}, Qt::blue}, {{399, 299}, Qt::yellow}}},
        {"pan past the far corner at zoom 2",
         &quarters,
         {400, 300},
         350,
         290,
         2,
         {{{0, 0}, Qt::yellow}, {{399, 299}, Qt::yellow}}},
        {"enormous zoom", &quarters, {400, 300}, 10, 10, 1 << 30, {{{0, 0}, Qt::red}, {{399, 299}, Qt::red}}},
        {"empty picture", &empty, {400, 300}, 0, 0, 1, {{{0, 0}, Background}, {{200, 150}, Background}}},
        {"no picture", nullptr, {400, 300}, 0, 0, 1, {{{0, 0}, Background}, {{399, 299}, Background}}},
        {"transparent picture", &clear, {400, 300}, 0, 0, 1, {{{200, 150}, Background}}},
    };
    for (const auto &c : cases) {
        // Made anew for each case, so nothing worked out for one picture can carry over to the
        // next.
        PictureLevels levels;
        const QImage panel = ComposePanel(ViewOf(c.Picture, c.Panel, c.PanX, c.PanY, c.Zoom), levels);
        // The spots are only meaningful at the right size, so a mismatch ends the test here
        // instead of reading outside the image.
        ASSERT_EQ(panel.size(), c.Panel) << c.Name;
        for (const Spot &spot : c.Spots)
            EXPECT_EQ(panel.pixelColor(spot.At), spot.Expected)
                << c.Name << " at " << spot.At.x() << "," << spot.At.y();
    }
}

TEST(PanelPainterTest, BackgroundIsOpaqueWhateverItsAlpha)
{
    PanelView view = ViewOf(nullptr, {10, 10}, 0, 0, 1);
    // The same colour as Background but with alpha 0. QColor's comparison includes alpha, so the
    // check below fails if the view's alpha reaches the panel.
    view.Background = QColor(20, 40, 60, 0);
    PictureLevels levels;
    EXPECT_EQ(ComposePanel(view, levels).pixelColor(5, 5), Background);
}

TEST(PanelPainterTest, AMessageShowsInADarkBoxLowOverThePicture)
{
    QImage white(400, 300, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    PictureLevels levels;
    PanelView view = ViewOf(&white, {400, 300}, 0, 0, 1);
    view.Message = QStringLiteral("Cannot move b.png to the trash");
    const QImage panel = ComposePanel(view, levels);
    // The box sits around 40 px above the bottom edge, centred; the top of the picture is clear.
    const QColor box = panel.pixelColor(200 - 60, 300 - 40 - 8);
    // The probe is at (140, 252), 60 left of the centre and 8 above the line y = 260. The white
    // picture has lightness 255, so a value under 80 must come from the box, while the bound still
    // lets some white shine through.
    EXPECT_LT(box.lightness(), 80);
    EXPECT_EQ(panel.pixelColor(200, 20), QColor(Qt::white));
    // Some of the box's pixels are the text's.
    int light = 0;
    // Reads the single row y = 260 from x 100 to 299. Only the presence of light pixels is
    // checked, as the glyphs' exact shapes depend on the font.
    for (int x = 100; x < 300; ++x)
        light += panel.pixelColor(x, 300 - 40).lightness() > 150 ? 1 : 0;
    EXPECT_GT(light, 0);
    // Without a message nothing is drawn there.
    view.Message.clear();
    EXPECT_EQ(ComposePanel(view, levels).pixelColor(200 - 60, 300 - 40 - 8), QColor(Qt::white));
}

TEST(PanelPainterTest, SelectionDarkensAllButItselfAndIsOutlinedInBlue)
{
    QImage white(400, 300, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    PanelView view = ViewOf(&white, {400, 300}, 0, 0, 1);
    // Covers the pixels x 100 to 199 and y 100 to 149; its right and bottom edges lie at 200 and
    // 150.
    view.Selection = QRectF(100, 100, 100, 50);
    PictureLevels levels;
    const QImage panel = ComposePanel(view, levels);

    EXPECT_EQ(panel.pixelColor(150, 125), QColor(Qt::white)) << "the selection stays clear";
    // These points lie well away from the outline; the nearest, (150, 90), is 10 pixels above the
    // top edge.
    for (const QPoint outside : {QPoint(20, 20), QPoint(380, 280), QPoint(150, 90)}) {
        // Alpha 200 of (10, 10, 10) over white.
        const QColor c = panel.pixelColor(outside);
        // (10 * 200 + 255 * 55) / 255 is about 62.8, and the tolerance of 2 leaves room for
        // rounding in the blend.
        EXPECT_NEAR(c.red(), 63, 2);
        EXPECT_NEAR(c.green(), 63, 2);
        EXPECT_NEAR(c.blue(), 63, 2);
    }
    for (const QPoint edge : {QPoint(100, 125), QPoint(99, 125), QPoint(150, 100), QPoint(199, 125)}) {
        const QColor c = panel.pixelColor(edge);
        // With the pen used as reference in the next test, red and blue come to about 121 and 255
        // over white, and to about 95 and 229 over the darkened part. The gap is about 134 on both
        // sides, so 90 is a comfortable limit.
        EXPECT_GT(c.blue(), c.red() + 90) << edge.x() << "," << edge.y();
    }
}

TEST(PanelPainterTest, AWholePixelSelectionLooksAsTheOutlinedHoleWould)
{
    // The overlay as a darkened panel with an odd-even hole, outlined along both edges.
    const auto reference = [](QImage canvas, const QRectF &panel, const QRectF &selection) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A point inside both rectangles counts as outside the path, which leaves the selection
        // unfilled.
        path.setFillRule(Qt::OddEvenFill);
        // The outer rectangle is one pixel larger all round, so its 2 wide outline falls on -2 to
        // 0 and stays off the canvas. Without this the panel itself would get a blue border.
        path.addRect(panel.adjusted(-1, -1, 1, 1));
        path.addRect(selection);
        painter.fillPath(path, QColor(10, 10, 10, 200));
        // Stroked after the fill, so the outline's outer half blends with the darkened picture and
        // its inner half with the clear one.
        painter.strokePath(path, QPen(QColor(100, 100, 255, 220), 2.0));
        return canvas;
    };
    // RGB32 has no alpha to compare, so the three colour channels are enough below.
    const QImage detailed = Detailed({400, 300}).convertToFormat(QImage::Format_RGB32);
    const QRectF panel(0, 0, 400, 300);
    // Besides a selection well inside, these run past the top-left corner, run past the
    // bottom-right corner, fill the panel so that nothing is left to darken, and cover one pixel
    // that lies wholly under the outline.
    for (const QRectF selection :
         {QRectF(100, 100, 100, 50), QRectF(-20, -10, 60, 40), QRectF(350, 250, 100, 100),
          QRectF(0, 0, 400, 300), QRectF(10, 10, 1, 1)}) {
        QImage quick = detailed;
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&quick);
            PaintSelectionOverlay(painter, panel, selection);
        }
        const QImage expected = reference(detailed, panel, selection);
        int worst = 0;
        for (int y = 0; y < quick.height(); ++y) {
            for (int x = 0; x < quick.width(); ++x) {
                const QRgb a = quick.pixel(x, y), b = expected.pixel(x, y);
                // Keeps the largest difference in any channel of any pixel, so one wrong pixel is
                // enough to fail.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        // One step of difference is allowed, as two ways of blending may round differently.
        EXPECT_LE(worst, 1) << selection.x() << "," << selection.y() << " " << selection.width() << "x"
                            << selection.height();
    }
}

TEST(PanelPainterTest, SelectionShowsWithoutAPicture)
{
    PanelView view = ViewOf(nullptr, {100, 100}, 0, 0, 1);
    view.Selection = QRectF(40, 40, 20, 20);
    PictureLevels levels;
    const QImage panel = ComposePanel(view, levels);
    EXPECT_EQ(panel.pixelColor(50, 50), Background);
    // The backdrop is darkened as a picture would be: (20, 40, 60) becomes about (12, 16, 21).
    EXPECT_NE(panel.pixelColor(10, 10), Background);
}

TEST(PanelPainterTest, CropHoldsExactlyWhatThePanelShowedInTheSelection)
{
    const QImage detailed = Detailed({300, 200});
    const QImage large = Detailed({1300, 900});
    // The cases mix whole and fractional source positions, unequal scales across and down, and
    // shrinking: 1300 x 900 on 325 x 225 is a scale of 1/4 at zoom 1 and 1/2 at zoom 2. The
    // selections have whole coordinates, so rounding them to a pixel rectangle loses nothing.
    const struct {
        const char *Name;
        const QImage *Picture;
        QSize Panel;
        double PanX, PanY;
        int Zoom;
        QRectF Selection;
    } cases[] = {
        {"zoom 1", &detailed, {300, 200}, 0, 0, 1, {17, 23, 101, 67}},
        {"zoom 2", &detailed, {300, 200}, 75, 50, 2, {0, 0, 300, 200}},
        {"zoom 3, uneven pan", &detailed, {300, 200}, 33.5, 12.25, 3, {40, 30, 120, 90}},
        {"stretched panel", &detailed, {517, 163}, 10, 5, 2, {200, 10, 300, 150}},
        {"shrunk picture", &large, {325, 225}, 0, 0, 1, {5, 6, 300, 200}},
        {"shrunk, zoom 2", &large, {325, 225}, 123, 45, 2, {50, 50, 100, 100}},
    };
    for (const auto &c : cases) {
        PictureLevels levels;
        const PanelView view = ViewOf(c.Picture, c.Panel, c.PanX, c.PanY, c.Zoom);
        const QImage panel = ComposePanel(view, levels);
        const QImage cropped = CropPanel(view, c.Selection, levels);
        // The images must match exactly. A crop that resampled the selected part on a grid of its
        // own would differ in the fine detail. The view's own Selection is left unset, so the
        // panel carries no overlay.
        EXPECT_EQ(cropped, panel.copy(c.Selection.toRect())) << c.Name;
    }
}

// A picture at its own size on a screen of more device pixels than points: each picture pixel
// covers one device pixel exactly, so a one-pixel checker stays a checker (not grey blocks, not
// a moire), and a crop keeps those device pixels.
TEST(PanelPainterTest, AtItsOwnSizeAPictureCoversOneDevicePixelPerPixelOnADenseScreen)
{
    QImage checker(60, 48, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < checker.height(); ++y) {
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    for (const double ratio : {1.0, 1.5, 2.0}) {
        // The sizes come out whole at all three ratios: 60 x 48, 40 x 32 and 30 x 24 points.
        const QSize points(qRound(checker.width() / ratio), qRound(checker.height() / ratio));
        PictureLevels levels;
        PanelView view = ViewOf(&checker, points, 0, 0, 1);
        view.Ratio = ratio;
        QImage device(checker.size(), QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter's coordinates are points, while the image keeps its 60 x
        // 48 device pixels.
        device.setDevicePixelRatio(ratio);
        {
            QPainter painter(&device);
            // Smoothing is on, so a picture drawn off the pixel grid or at another scale would
            // turn the checker grey.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            PaintPanel(painter, view, levels);
        }
        device.setDevicePixelRatio(1);
        EXPECT_EQ(device, checker) << "at " << ratio << " device pixels per point";

        const QRectF selection(4, 2, 20, 14);
        // Even numbers keep the selection on whole device pixels: at 1.5 it becomes (6, 3, 30,
        // 21), at 2 it becomes (8, 4, 40, 28).
        const QRect onDevice(QPointF(selection.topLeft() * ratio).toPoint(),
                             QSizeF(selection.size() * ratio).toSize());
        EXPECT_EQ(CropPanel(view, selection, levels), checker.copy(onDevice))
            << "cropped at " << ratio << " device pixels per point";
    }
}

TEST(PanelPainterTest, CropIsTransparentBeyondThePanel)
{
    const QImage quarters = test::QuartersPicture({100, 80});
    PictureLevels levels;
    // The selection was dragged past the panel's top-left corner.
    const QImage cropped = CropPanel(ViewOf(&quarters, {100, 80}, 0, 0, 1), QRectF(-20, -10, 60, 40), levels);
    ASSERT_EQ(cropped.size(), QSize(60, 40));
    // Crop pixel (x, y) is panel pixel (x - 20, y - 10). The three clear probes map to (-15, -5),
    // (30, -5) and (-15, 20), all off the panel, and (30, 20) maps to (10, 10) in the red quarter.
    EXPECT_EQ(qAlpha(cropped.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(cropped.pixel(50, 5)), 0);
    EXPECT_EQ(qAlpha(cropped.pixel(5, 30)), 0);
    EXPECT_EQ(cropped.pixelColor(30, 20), QColor(Qt::red));

    // A pan kept past the picture's edge crops what shows: the picture, held within its edges.
    const QImage past = CropPanel(ViewOf(&quarters, {100, 80}, 50, 0, 1), QRectF(0, 0, 100, 80), levels);
    // If the pan of 50 were applied, this pixel would come from x = 75 and be green.
    EXPECT_EQ(past.pixelColor(25, 20), QColor(Qt::red));
    EXPECT_EQ(past.pixelColor(75, 20), QColor(Qt::green));

    const QImage nothing = CropPanel(ViewOf(nullptr, {100, 80}, 0, 0, 1), QRectF(10, 10, 30.7, 20.2), levels);
    // Fractions of the size are cut off, not rounded: 30.7 gives 30.
    EXPECT_EQ(nothing.size(), QSize(30, 20));
    // Without a picture the crop is clear; the panel's background does not get into it.
    EXPECT_EQ(qAlpha(nothing.pixel(15, 10)), 0);
}

TEST(PanelPainterTest, HalvingAveragesEachTwoByTwoBlock)
{
    // Sums are rounded to nearest with halves going up: 510 / 4 = 127.5 gives 128, 50 / 4 = 12.5
    // gives 13 and 255 / 4 = 63.75 gives 64. Channels are averaged as stored, already multiplied
    // by alpha, so clear pixels add no colour. Four times 255 is 1020, which checks that the sum
    // is not held in 8 bits.
    const struct {
        QRgb Block[4];
        QRgb Expected;
    } cases[] = {
        {{qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255)},
         qRgba(128, 128, 128, 255)},
        {{qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0), qRgba(200, 100, 50, 255)},
         qRgba(50, 25, 13, 64)},
        {{qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255),
          qRgba(255, 255, 255, 255)},
         qRgba(255, 255, 255, 255)},
        {{qRgba(1, 2, 3, 4), qRgba(5, 6, 7, 8), qRgba(9, 10, 11, 12), qRgba(13, 14, 15, 16)},
         qRgba(7, 8, 9, 10)},
    };
    for (const auto &c : cases) {
        // Three by three: the odd last row and column are dropped.
        QImage picture(3, 3, QImage::Format_ARGB32_Premultiplied);
        // Opaque red would show in the average if the odd row or column were counted.
        picture.fill(qRgba(255, 0, 0, 255));
        picture.setPixel(0, 0, c.Block[0]);
        picture.setPixel(1, 0, c.Block[1]);
        picture.setPixel(0, 1, c.Block[2]);
        picture.setPixel(1, 1, c.Block[3]);
        const QImage half = HalvePicture(picture);
        ASSERT_EQ(half.size(), QSize(1, 1));
        EXPECT_EQ(half.pixel(0, 0), c.Expected);
    }
    // Half of a width of 1 is 0, so there is no smaller copy and the result is null.
    EXPECT_TRUE(HalvePicture(QImage(1, 5, QImage::Format_ARGB32_Premultiplied)).isNull());
}

TEST(PanelPainterTest, ShrunkViewsUseTheSmallestCopyNotSmallerThanTheView)
{
    const QImage picture = test::QuartersPicture({1600, 1200});
    const QImage tiny = test::QuartersPicture({5, 3});
    // At 0.6 the view is 960 wide and the 800 copy would be too small; at 0.5 it fits exactly and
    // is taken. At 0.3 the view needs 480, so 400 is refused. Scales above 1 use the picture
    // itself. The 5 x 3 picture stops at 2 x 1, because another halving would leave no height.
    const struct {
        const QImage *Picture;
        double Scale;
        QSize Expected;
    } cases[] = {
        {&picture, 1, {1600, 1200}}, {&picture, 4, {1600, 1200}}, {&picture, 0.6, {1600, 1200}},
        {&picture, 0.5, {800, 600}}, {&picture, 0.3, {800, 600}}, {&picture, 0.25, {400, 300}},
        {&tiny, 0.001, {2, 1}},
    };
    for (const auto &c : cases) {
        PictureLevels levels;
        const PictureLevels::Level level = levels.For(*c.Picture, c.Scale);
        EXPECT_EQ(level.Picture->size(), c.Expected) << c.Scale;
    }
}

} // namespace
} // namespace orrelin
