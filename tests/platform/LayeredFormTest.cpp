// SPDX-License-Identifier: MIT
#include "platform/LayeredForm.h"

#include "picture/Picture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Checks how a picture's alpha decides a window's shape and what is painted in it. OpaqueRegion
// turns alpha into a region, OpaqueCopy gives the colours at full alpha, and LayeredForm is tested
// by pushing a picture and looking at its bounds, its input region and the pixels it paints. With
// compositing, faint pixels belong to the shape and the constant alpha applies. Without it, the
// shape is cut at half alpha and painted opaque.
TEST(OpaqueRegionTest, HoldsExactlyThePixelsWithAlpha)
{
    QImage picture = NewPicture(6, 4);
    picture.setPixel(1, 0, qRgba(0, 0, 0, 1)); // the faintest soft edge still counts
    picture.setPixel(2, 0, qRgba(9, 9, 9, 255));
    // A block two pixels wide and three rows high, beside single pixels in the top row. Comparing
    // every pixel afterwards catches a region that joins runs or rows wrongly.
    for (int y = 1; y < 4; ++y) {
        picture.setPixel(4, y, qRgba(1, 1, 1, 128));
        picture.setPixel(5, y, qRgba(1, 1, 1, 128));
    }
    const QRegion region = OpaqueRegion(picture);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(region.contains(QPoint(x, y)), qAlpha(picture.pixel(x, y)) != 0) << x << "," << y;
    }
    EXPECT_TRUE(OpaqueRegion(NewPicture(3, 3)).isEmpty());
    EXPECT_TRUE(OpaqueRegion(QImage()).isEmpty());
}

TEST(OpaqueRegionTest, CutsAtTheAlphaAskedFor)
{
    // Not premultiplied, so each pixel holds exactly the alpha given to it.
    QImage picture(5, 1, QImage::Format_ARGB32);
    const int alphas[] = {0, 1, 127, 128, 255};
    for (int x = 0; x < 5; ++x)
        picture.setPixel(x, 0, qRgba(200, 100, 50, alphas[x]));
    // HalfAlpha keeps 128 and drops 127. Values out of range act as the nearest useful one: 0
    // works like 1, so a fully transparent pixel never joins, and 300 works like 255, so an opaque
    // pixel always does.
    const struct {
        int MinAlpha;
        QRegion Kept;
    } cases[] = {{1, QRegion(1, 0, 4, 1)},
                 {HalfAlpha, QRegion(3, 0, 2, 1)},
                 {255, QRegion(4, 0, 1, 1)},
                 {0, QRegion(1, 0, 4, 1)},
                 {300, QRegion(4, 0, 1, 1)}};
    for (const auto &c : cases)
        EXPECT_EQ(OpaqueRegion(picture, c.MinAlpha), c.Kept) << "from alpha " << c.MinAlpha;
}

TEST(OpaqueCopyTest, ShowsEachPixelInItsOwnColourAtFullAlpha)
{
    QImage picture = NewPicture(3, 1); // premultiplied, as the frames compose
    // Premultiplying stores red as about 200 * 128 / 255 = 100. Dividing it back loses a little to
    // rounding, which is why the colours are compared within 2.
    picture.setPixel(0, 0, qPremultiply(qRgba(200, 100, 40, 128)));
    picture.setPixel(1, 0, qRgba(10, 20, 30, 255));
    const QImage opaque = OpaqueCopy(picture);
    const QRgb soft = opaque.pixel(0, 0);
    EXPECT_EQ(qAlpha(soft), 255);
    EXPECT_NEAR(qRed(soft), 200, 2) << "a soft edge keeps its colour, not one darkened towards black";
    EXPECT_NEAR(qGreen(soft), 100, 2);
    EXPECT_NEAR(qBlue(soft), 40, 2);
    EXPECT_EQ(opaque.pixel(1, 0), qRgba(10, 20, 30, 255));
    EXPECT_TRUE(OpaqueCopy(QImage()).isNull());
}

// Without a compositing manager a dense twin is drawn opaque inside the 1x picture's shape: a
// pixel the twin leaves faint or empty there must not show black.
TEST(OpaqueCopyTest, ADenseTwinsFaintPixelsTakeTheColourOfThe1xPixelTheyLieIn)
{
    QImage picture = NewPicture(2, 1);
    picture.setPixel(0, 0, qPremultiply(qRgba(200, 100, 40, 160)));
    QImage dense = NewPicture(4, 2);
    // At ratio 2 each pixel of the 1x picture lies under a block of 2 by 2 dense ones, so dense
    // columns 0 and 1 belong to its pixel (0, 0).
    dense.setDevicePixelRatio(2);
    dense.setPixel(0, 0, qRgba(10, 20, 30, 255));
    dense.setPixel(1, 0, qPremultiply(qRgba(10, 20, 30, 128)));
    const QImage opaque = OpaqueCopy(picture, dense);
    ASSERT_EQ(opaque.size(), QSize(4, 2));
    EXPECT_EQ(opaque.devicePixelRatio(), 2) << "painted in the twin's place";
    EXPECT_EQ(opaque.pixel(0, 0), qRgba(10, 20, 30, 255));
    // At alpha 128 the twin's colour and the one below count about half each: red (10 + 200) / 2 =
    // 105, green (20 + 100) / 2 = 60, blue (30 + 40) / 2 = 35. The 1x pixel adds its full colour
    // although its own alpha is 160. Where the twin is empty, that colour shows alone.
    const struct {
        QPoint At;
        QRgb Expected;
    } cases[] = {
        {{1, 0}, qRgb(105, 60, 35)}, // half the twin's, half the 1x pixel's
        {{0, 1}, qRgb(200, 100, 40)},
        {{1, 1}, qRgb(200, 100, 40)},
    };
    for (const auto &c : cases) {
        const QRgb shown = opaque.pixel(c.At);
        EXPECT_EQ(qAlpha(shown), 255);
        EXPECT_NEAR(qRed(shown), qRed(c.Expected), 3) << c.At.x() << "," << c.At.y();
        EXPECT_NEAR(qGreen(shown), qGreen(c.Expected), 3) << c.At.x() << "," << c.At.y();
        EXPECT_NEAR(qBlue(shown), qBlue(c.Expected), 3) << c.At.x() << "," << c.At.y();
    }
}

TEST(LayeredFormTest, WithoutCompositingTheShapeIsCutAtHalfAlphaAndDrawnOpaque)
{
    LayeredForm form;
    // The four pixels have alpha 60, 200, 255 and 0: one below the half, two above it and one
    // empty.
    QImage picture = NewPicture(4, 1);
    picture.setPixel(0, 0, qPremultiply(qRgba(255, 255, 255, 60)));
    picture.setPixel(1, 0, qPremultiply(qRgba(255, 255, 255, 200)));
    picture.setPixel(2, 0, qRgba(255, 255, 255, 255));
    form.PushLayered(picture, 128);
    form.Show();
    ASSERT_TRUE(form.Compositing()) << "offscreen, alpha is taken to show";
    // With compositing every pixel that is not empty takes input, even the one at alpha 60.
    EXPECT_EQ(form.InputRegion(), QRegion(0, 0, 3, 1));

    // A compositing manager that stops, and one that starts again, while the form shows.
    form.UseCompositing(false);
    // The pixel at alpha 60 falls below the half and leaves the shape; those at 200 and 255 stay.
    EXPECT_EQ(form.InputRegion(), QRegion(1, 0, 2, 1));
    QImage shown = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (const int x : {1, 2})
        EXPECT_EQ(shown.pixel(x, 0), qRgba(255, 255, 255, 255)) << x << ": opaque, no constant alpha";
    form.UseCompositing(true);
    EXPECT_EQ(form.InputRegion(), QRegion(0, 0, 3, 1));
    shown = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(qAlpha(shown.pixel(2, 0)), 128, 2) << "the constant alpha is back";
}

TEST(LayeredFormTest, PushSizesTheWindowWhereItStandsAndKeepsThePicture)
{
    LayeredForm form;
    form.SetBounds(30, 40, 10, 10);
    QImage picture = NewPicture(20, 8);
    picture.fill(qRgba(0, 0, 128, 128));
    // Only the size comes from the picture: the form stays at (30, 40) and goes from 10 by 10 to
    // 20 by 8. The alpha 300 is beyond 8 bits and becomes 300 - 256 = 44.
    form.PushLayered(picture, 300);
    EXPECT_EQ(form.BoundsRect(), QRect(30, 40, 20, 8));
    EXPECT_EQ(form.LayeredPicture().size(), QSize(20, 8));
    EXPECT_EQ(form.LayeredAlpha(), 44) << "the constant alpha keeps its low 8 bits";
}

TEST(LayeredFormTest, PaintsThePictureWithConstantAlpha)
{
    LayeredForm form;
    QImage picture = NewPicture(4, 4);
    picture.fill(qRgba(255, 255, 255, 255));
    form.PushLayered(picture, 128);
    form.Show();
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(qAlpha(shown.pixel(1, 1)), 128, 2);
}

TEST(LayeredFormTest, AFullyTransparentPictureKeepsTheWindowOffTheScreen)
{
    LayeredForm form;
    form.PushLayered(NewPicture(5, 5));
    form.Show();
    // That the form was asked to show is remembered apart from whether its window is visible. This
    // lets the next picture bring the window up without a second Show.
    EXPECT_TRUE(form.NativeShown());
    EXPECT_FALSE(form.isVisible());
    QImage visible = NewPicture(5, 5);
    // A single pixel with alpha is enough to make the window appear.
    visible.setPixel(2, 2, qRgba(0, 0, 0, 255));
    form.PushLayered(visible);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
} // namespace orrelin
