// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/ColourProfile.h"
#include "picture/Picture.h"
#include "picture/PictureLoad.h"

#include <QColorSpace>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <lcms2.h>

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

// The largest difference of a channel between a patch's centre and the colour it should be; the
// picture may be a reduced copy.
int FurthestPatch(const QImage &picture)
{
    if (picture.isNull())
        return 255;
    const int count = int(std::size(Patches));
    int furthest = 0;
    for (int i = 0; i < count; ++i) {
        const QColor seen =
            picture.pixelColor((16 * i + 8) * picture.width() / (16 * count), picture.height() / 2);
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

cmsBool SampleSwapped(const cmsUInt16Number in[], cmsUInt16Number out[], void *toLab)
{
    const cmsUInt16Number swapped[3] = {in[2], in[1], in[0]};
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), swapped, out, 1);
    return TRUE;
}

// A version 4 input profile whose only table is a colour lookup (lutAToBType, "mAB"), which
// Qt 6.4 does not parse: the device's red shows as blue and its blue as red, in sRGB's colours.
QByteArray SwappingLutProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigInputClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline *table = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage *lookup = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
    cmsStageSampleCLut16bit(lookup, SampleSwapped, toLab, 0);
    // A lutAToBType table holds curves on both sides of its lookup; identity curves here.
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsPipelineInsertStage(table, cmsAT_END, lookup);
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, table);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsUInt32Number size = 0;
    QByteArray bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    cmsPipelineFree(table);
    cmsCloseProfile(profile);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return bytes;
}

// A JPEG of picture carrying icc in one APP2 segment.
QByteArray JpegWithIcc(const QImage &picture, const QByteArray &icc)
{
    const QByteArray jpeg = test::Encoded(picture, "jpg", 100);
    const QByteArray body = QByteArray("ICC_PROFILE\0\1\1", 14) + icc;
    const int length = int(body.size()) + 2;
    return jpeg.left(2) + QByteArray::fromHex("ffe2") + char(length >> 8) + char(length & 0xFF) + body +
           jpeg.mid(2);
}

// A profile Qt cannot parse is converted from through lcms2, on every path.
TEST_F(ColourTest, AProfileQtCannotParseIsConvertedAllTheSame)
{
    const QByteArray icc = SwappingLutProfile();
    ASSERT_FALSE(icc.isEmpty());
    ASSERT_FALSE(QColorSpace::fromIccProfile(icc).isValid())
        << "Qt reads LUT profiles now: the fixture shows nothing";
    QImage swapped = PatchRow();
    swapped.rgbSwap();
    const QString path = Write("lut.jpg", JpegWithIcc(swapped, icc));
    for (const auto &[way, picture] : test::DecodedOnEveryPath(path)) {
        SCOPED_TRACE(way);
        EXPECT_LE(FurthestPatch(picture), 6);
    }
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
