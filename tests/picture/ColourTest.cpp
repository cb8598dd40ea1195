// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/ColourProfile.h"
#include "picture/Picture.h"
#include "picture/PictureLoad.h"

#include <QColorSpace>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Colours a wide-gamut screen photo is made of, each a patch of 16 x 16 pixels in a row.
const QColor Patches[] = {QColor(200, 40, 40), QColor(40, 180, 60), QColor(30, 60, 200),
                          QColor(128, 128, 128), QColor(250, 220, 30)};

QImage PatchRow()
{
    QImage picture(16 * int(std::size(Patches)), 16, QImage::Format_RGB32);
    for (int i = 0; i < int(std::size(Patches)); ++i) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                picture.setPixelColor(16 * i + x, y, Patches[i]);
        }
    }
    picture.setColorSpace(QColorSpace::SRgb);
    return picture;
}

// The largest difference of a channel between a patch's centre and the colour it should be.
int FurthestPatch(const QImage &picture)
{
    int furthest = 0;
    for (int i = 0; i < int(std::size(Patches)); ++i) {
        const QColor seen = picture.pixelColor(16 * i + 8, 8);
        furthest = std::max({furthest, std::abs(seen.red() - Patches[i].red()),
                             std::abs(seen.green() - Patches[i].green()),
                             std::abs(seen.blue() - Patches[i].blue())});
    }
    return furthest;
}

class ColourTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Write(const char *name, const QByteArray &data)
    {
        return test::WriteFile(Dir.filePath(QString::fromUtf8(name)), data);
    }
};

// The sRGB patches stored in Display P3 with the profile embedded show as they were in sRGB.
TEST_F(ColourTest, AnEmbeddedProfileIsConvertedToSrgb)
{
    const QImage wide = PatchRow().convertedToColorSpace(QColorSpace::DisplayP3);
    ASSERT_GT(FurthestPatch(wide), 20) << "the stored pixels differ from what shows";
    const struct {
        const char *Name;
        QByteArray Data;
        int Tolerance;
    } cases[] = {
        {"wide.png", test::Encoded(wide, "png"), 2},
        {"wide.jpg", test::Encoded(wide, "jpg", 100), 6},
        {"wide.tif", test::Encoded(wide, "tif"), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Write(c.Name, c.Data);
        EXPECT_LE(FurthestPatch(LoadPicture(path)), c.Tolerance);
        EXPECT_LE(FurthestPatch(DecodeFirst(path, [](QSize full) { return full; }).Picture), c.Tolerance);
    }
}

// Pixels with no profile, and those whose profile is sRGB's, are left as they are stored.
TEST_F(ColourTest, APictureWithoutAProfileIsLeftAlone)
{
    QImage untagged = PatchRow().convertedToColorSpace(QColorSpace::DisplayP3);
    untagged.setColorSpace(QColorSpace());
    const QString path = Write("untagged.png", test::Encoded(untagged, "png"));
    const QImage loaded = LoadPicture(path);
    for (int i = 0; i < int(std::size(Patches)); ++i)
        EXPECT_EQ(loaded.pixel(16 * i + 8, 8), untagged.pixel(16 * i + 8, 8)) << i;
    EXPECT_EQ(FurthestPatch(LoadPicture(Write("srgb.png", test::Encoded(PatchRow(), "png")))), 0);
}

// A profile neither Qt nor lcms2 can read leaves the pixels as stored rather than losing them.
TEST_F(ColourTest, AnUnreadableProfileLeavesThePixels)
{
    QImage picture = PatchRow();
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QImage before = picture;
    EXPECT_FALSE(ConvertToSrgb(picture, QColorSpace(), QByteArray("not a profile at all", 20)));
    EXPECT_EQ(picture, before);
}

// The profile a file embeds is found in its header, as Qt would have read it.
TEST_F(ColourTest, FindsTheProfileEmbeddedInJpegAndPng)
{
    const QImage wide = PatchRow().convertedToColorSpace(QColorSpace::DisplayP3);
    const QByteArray expected = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(expected.isEmpty());
    for (const char *format : {"jpeg", "png"}) {
        SCOPED_TRACE(format);
        QFile file(Write(format, test::Encoded(wide, format)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray found = EmbeddedIccProfile(file, format);
        EXPECT_EQ(QColorSpace::fromIccProfile(found), QColorSpace(QColorSpace::DisplayP3));
    }
}

} // namespace
} // namespace orrelin
