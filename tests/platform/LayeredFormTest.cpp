// SPDX-License-Identifier: MIT
#include "platform/LayeredForm.h"

#include "picture/Picture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

TEST(OpaqueRegionTest, HoldsExactlyThePixelsWithAlpha)
{
    QImage picture = NewPicture(6, 4);
    picture.setPixel(1, 0, qRgba(0, 0, 0, 1)); // the faintest soft edge still counts
    picture.setPixel(2, 0, qRgba(9, 9, 9, 255));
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

TEST(LayeredFormTest, PushSizesTheWindowWhereItStandsAndKeepsThePicture)
{
    LayeredForm form;
    form.SetBounds(30, 40, 10, 10);
    QImage picture = NewPicture(20, 8);
    picture.fill(qRgba(0, 0, 128, 128));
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
    EXPECT_TRUE(form.NativeShown());
    EXPECT_FALSE(form.isVisible());
    QImage visible = NewPicture(5, 5);
    visible.setPixel(2, 2, qRgba(0, 0, 0, 255));
    form.PushLayered(visible);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
} // namespace orrelin
