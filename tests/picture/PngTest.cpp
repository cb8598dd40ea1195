// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/Picture.h"

#include <QColorSpace>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace orrelin {
namespace {

// A sample of the ramp each picture is drawn from: 16 levels from black to white, at 16 bits
// off the values an 8-bit sample widens to, so that a path narrowing to 8 bits first shows.
int Level(int index, int depth)
{
    return depth == 8 ? index * 17 : index * 4369 - (index % 2) * 900;
}

// The 8-bit value a sample shows as: stored as it is when exponent is 0, else the light
// (v / max)^exponent encoded with sRGB's curve.
int Shown(int sample, int depth, double exponent)
{
    const double stored = sample / double((1 << depth) - 1);
    if (exponent == 0)
        return int(std::lround(stored * 255));
    const double light = std::pow(stored, exponent);
    const double encoded = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return int(std::lround(encoded * 255));
}

// The ramp across, each channel starting elsewhere on it; the second row the other way round.
int RampSample(int x, int y, int channel, int depth, bool alpha, bool grey)
{
    const int channels = grey ? 1 : 3;
    if (alpha && channel == channels)
        return (1 << depth) - 1;
    const int at = y == 0 ? x : 15 - x;
    return Level((at + channel * 5) % 16, depth);
}

struct GammaCase {
    const char *Name;
    int Depth;
    bool Grey;
    bool Alpha;
    double Gamma;    // the gAMA chunk; 0 for none
    bool Srgb;       // an sRGB chunk beside it
    bool LinearIcc;  // an iCCP chunk of linear light beside it
    double Exponent; // what light is of the stored value; 0 for the value as it stands
    int Tolerance;
};

void PrintTo(const GammaCase &c, std::ostream *out)
{
    *out << c.Name;
}

class PngGammaTest : public ::testing::TestWithParam<GammaCase> {};

TEST_P(PngGammaTest, EveryPathShowsTheColoursTheChunksSay)
{
    const GammaCase &c = GetParam();
    test::PngLayout layout;
    layout.Depth = c.Depth;
    layout.Grey = c.Grey;
    layout.Alpha = c.Alpha;
    layout.Gamma = c.Gamma;
    layout.Srgb = c.Srgb;
    if (c.LinearIcc)
        layout.Icc = QColorSpace(QColorSpace::SRgbLinear).iccProfile();
    const QTemporaryDir dir;
    const QString path = test::WriteFile(dir.filePath(QStringLiteral("ramp.png")),
                                         test::WritePng(layout, [&](int x, int y, int channel) {
                                             return RampSample(x, y, channel, c.Depth, c.Alpha, c.Grey);
                                         }));
    for (const auto &[way, picture] : test::DecodedOnEveryPath(path)) {
        SCOPED_TRACE(way);
        ASSERT_EQ(picture.size(), QSize(16, 2));
        int furthest = 0;
        QString where;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb seen = picture.pixel(x, y);
                const int shown[] = {qRed(seen), qGreen(seen), qBlue(seen)};
                for (int channel = 0; channel < 3; ++channel) {
                    const int sample = RampSample(x, y, c.Grey ? 0 : channel, c.Depth, c.Alpha, c.Grey);
                    const int off = std::abs(shown[channel] - Shown(sample, c.Depth, c.Exponent));
                    if (off > furthest) {
                        furthest = off;
                        where = QStringLiteral("(%1, %2) channel %3: %4 for %5")
                                    .arg(x)
                                    .arg(y)
                                    .arg(channel)
                                    .arg(shown[channel])
                                    .arg(Shown(sample, c.Depth, c.Exponent));
                    }
                }
            }
        }
        EXPECT_LE(furthest, c.Tolerance) << where.toStdString();
    }
}

// The browsers' rule: an iCCP profile wins, then an sRGB chunk; a gAMA chunk alone says the
// light is the stored value to the power 1 / gAMA, in sRGB's primaries.
INSTANTIATE_TEST_SUITE_P(
    GammaChunks, PngGammaTest,
    ::testing::Values(
        GammaCase{"Gamma045455Rgb8", 8, false, false, 0.45455, false, false, 1 / 0.45455, 1},
        GammaCase{"Gamma045455Rgb16", 16, false, false, 0.45455, false, false, 1 / 0.45455, 1},
        GammaCase{"Gamma045455Grey16", 16, true, false, 0.45455, false, false, 1 / 0.45455, 1},
        GammaCase{"Gamma1Rgb8", 8, false, false, 1.0, false, false, 1.0, 1},
        GammaCase{"Gamma1Rgb16", 16, false, false, 1.0, false, false, 1.0, 1},
        GammaCase{"Gamma1Rgba16", 16, false, true, 1.0, false, false, 1.0, 1},
        GammaCase{"Gamma07Rgb8", 8, false, false, 0.7, false, false, 1 / 0.7, 1},
        GammaCase{"Gamma07Grey8", 8, true, false, 0.7, false, false, 1 / 0.7, 1},
        GammaCase{"Gamma07Rgb16", 16, false, false, 0.7, false, false, 1 / 0.7, 1},
        GammaCase{"Gamma25Rgb8", 8, false, false, 2.5, false, false, 1 / 2.5, 1},
        GammaCase{"Gamma25Rgba8", 8, false, true, 2.5, false, false, 1 / 2.5, 1},
        GammaCase{"Gamma25Rgb16", 16, false, false, 2.5, false, false, 1 / 2.5, 1},
        GammaCase{"Gamma25Grey16", 16, true, false, 2.5, false, false, 1 / 2.5, 1},
        GammaCase{"SrgbBesideGamma1Rgb8", 8, false, false, 1.0, true, false, 0, 0},
        GammaCase{"SrgbBesideGamma1Rgb16", 16, false, false, 1.0, true, false, 0, 1},
        GammaCase{"LinearIccBesideGamma045455Rgb8", 8, false, false, 0.45455, false, true, 1.0, 2},
        GammaCase{"LinearIccBesideGamma045455Rgb16", 16, false, false, 0.45455, false, true, 1.0, 3},
        GammaCase{"NoChunkRgb8", 8, false, false, 0, false, false, 0, 0},
        GammaCase{"NoChunkRgb16", 16, false, false, 0, false, false, 0, 1},
        GammaCase{"NoChunkGrey16", 16, true, false, 0, false, false, 0, 1}),
    [](const ::testing::TestParamInfo<GammaCase> &param) { return std::string(param.param.Name); });

// Adam7 pictures of 16 bits went through a reader that repeated rows; every pixel is checked,
// each a different value, at sizes whose passes are empty, short and uneven.
TEST(PngTest, InterlacedPicturesKeepEveryPixelInPlace)
{
    const struct {
        int Depth;
        bool Grey;
        bool Alpha;
        QSize Size;
    } cases[] = {
        {16, true, false, {32, 32}}, {16, false, false, {32, 32}}, {16, false, false, {1, 1}},
        {16, true, false, {3, 9}},   {16, false, false, {33, 17}}, {16, false, true, {32, 32}},
        {8, true, false, {32, 32}},  {8, false, false, {33, 17}},
    };
    const QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("adam7-%1-%2-%3x%4.png")
                                 .arg(c.Depth)
                                 .arg(c.Grey    ? "grey"
                                      : c.Alpha ? "rgba"
                                                : "rgb")
                                 .arg(c.Size.width())
                                 .arg(c.Size.height());
        SCOPED_TRACE(name.toStdString());
        const int max = (1 << c.Depth) - 1;
        const auto sample = [&](int x, int y, int channel) {
            if (c.Alpha && channel == 3)
                return max;
            return int((x * 7919 + y * 104729 + channel * 3571) % (max + 1));
        };
        test::PngLayout layout;
        layout.Size = c.Size;
        layout.Depth = c.Depth;
        layout.Grey = c.Grey;
        layout.Alpha = c.Alpha;
        layout.Interlaced = true;
        const QString path = test::WriteFile(dir.filePath(name), test::WritePng(layout, sample));
        for (const auto &[way, picture] : test::DecodedOnEveryPath(path)) {
            SCOPED_TRACE(way);
            ASSERT_EQ(picture.size(), c.Size);
            int misplaced = 0;
            for (int y = 0; y < c.Size.height(); ++y) {
                for (int x = 0; x < c.Size.width(); ++x) {
                    const QRgb seen = picture.pixel(x, y);
                    const int shown[] = {qRed(seen), qGreen(seen), qBlue(seen)};
                    for (int channel = 0; channel < 3; ++channel) {
                        const int expected = Shown(sample(x, y, c.Grey ? 0 : channel), c.Depth, 0);
                        if (std::abs(shown[channel] - expected) > 1)
                            ++misplaced;
                    }
                }
            }
            EXPECT_EQ(misplaced, 0);
        }
    }
}

// The eXIf chunk's orientation turns the picture upright, as a JPEG's does, at both depths.
TEST(PngTest, TheExifOrientationTurnsThePictureUpright)
{
    const QSize upright(64, 32);
    const QTemporaryDir dir;
    for (int depth : {8, 16}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(QStringLiteral("%1-bit, orientation %2").arg(depth).arg(orientation).toStdString());
            const QImage stored = test::StoredFor(test::Quadrants(upright), orientation);
            test::PngLayout layout;
            layout.Size = stored.size();
            layout.Depth = depth;
            layout.Exif = test::ExifWithOrientation(orientation);
            const QString path =
                test::WriteFile(dir.filePath(QStringLiteral("exif-%1-%2.png").arg(depth).arg(orientation)),
                                test::WritePng(layout, [&](int x, int y, int channel) {
                                    const QRgb pixel = stored.pixel(x, y);
                                    const int value = channel == 0   ? qRed(pixel)
                                                      : channel == 1 ? qGreen(pixel)
                                                                     : qBlue(pixel);
                                    return depth == 8 ? value : value * 257;
                                }));
            const PictureFacts facts = ReadPictureFacts(path);
            EXPECT_EQ(facts.Orientation, orientation);
            EXPECT_EQ(facts.UprightSize, upright);
            for (const auto &[way, picture] : test::DecodedOnEveryPath(path)) {
                SCOPED_TRACE(way);
                EXPECT_EQ(picture.size(), upright);
                EXPECT_EQ(test::QuadrantFault(picture), QString());
            }
        }
    }
}

// A chunk too large to be read whole (17 MB of a private kind) is passed over, not taken for
// the end of the chunks that say how the picture shows.
TEST(PngTest, ALargeChunkBeforeTheOrientationIsPassedOver)
{
    const QImage stored = test::StoredFor(test::Quadrants({64, 32}), 6);
    test::PngLayout layout;
    layout.Size = stored.size();
    layout.Exif = test::ExifWithOrientation(6);
    layout.Padding = qsizetype(17) * 1024 * 1024;
    const QTemporaryDir dir;
    const QString path = test::WriteFile(
        dir.filePath(QStringLiteral("padded.png")), test::WritePng(layout, [&](int x, int y, int channel) {
            const QRgb pixel = stored.pixel(x, y);
            return channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel);
        }));
    EXPECT_EQ(ReadPictureFacts(path).UprightSize, QSize(64, 32));
    EXPECT_EQ(test::QuadrantFault(LoadPicture(path)), QString());
}

} // namespace
} // namespace orrelin
