// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/Picture.h"
#include "picture/PictureLoad.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

QString Fixture(const char *name)
{
    return QStringLiteral(ORRELIN_SOURCE_DIR "/tests/picture/fixtures/") + QString::fromUtf8(name);
}

// Files made by tools/samples/make_format_fixtures.sh: each shows the upright quadrants at 64 x 32.
// The cropped AVIFs hold them inside a magenta frame that their clean aperture cuts away (before
// the turn, for the turned one); the constant-luminance one is converted by libheif.
TEST(FormatsTest, ReadsAvifHeifAndJpegXlUpright)
{
    const struct {
        const char *Name;
        const char *Format;
    } cases[] = {
        {"quadrants.avif", "avif"}, {"turned.avif", "avif"},         {"mirrored.avif", "avif"},
        {"cropped.avif", "avif"},   {"cropped-turned.avif", "avif"}, {"constant-luminance.avif", "avif"},
        {"quadrants.heic", "heif"}, {"turned.heic", "heif"},         {"quadrants.jxl", "jxl"},
        {"turned.jxl", "jxl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Fixture(c.Name);
        const PictureFacts facts = ReadPictureFacts(path);
        EXPECT_EQ(facts.Format, QByteArray(c.Format));
        EXPECT_EQ(facts.UprightSize, QSize(64, 32));
        const DecodedPicture decoded = DecodePicture(path);
        EXPECT_EQ(decoded.Failure, PictureFailure::None);
        EXPECT_EQ(decoded.Picture.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(test::QuadrantFault(decoded.Picture), QString());
        const PicturePreview first = DecodeFirst(path, [](QSize full) { return full / 4; });
        EXPECT_EQ(first.FullSize, QSize(64, 32));
        for (const auto &[way, picture] : test::DecodedOnEveryPath(path)) {
            SCOPED_TRACE(way);
            EXPECT_EQ(picture.size(), QSize(64, 32));
            EXPECT_EQ(test::QuadrantFault(picture), QString());
        }
    }
}

// Display P3 declared by the file's colour box shows in sRGB.
TEST(FormatsTest, AWideGamutAvifShowsInSrgb)
{
    const QImage shown = LoadPicture(Fixture("p3.avif"));
    ASSERT_FALSE(shown.isNull());
    const struct {
        QPoint At;
        QColor Expected;
    } patches[] = {
        {{16, 8}, QColor(200, 40, 40)}, {{48, 8}, QColor(40, 180, 60)}, {{16, 24}, QColor(30, 60, 200)}};
    for (const auto &p : patches) {
        const QColor seen = shown.pixelColor(p.At);
        EXPECT_NEAR(seen.red(), p.Expected.red(), 4) << p.At.x() << "," << p.At.y();
        EXPECT_NEAR(seen.green(), p.Expected.green(), 4) << p.At.x() << "," << p.At.y();
        EXPECT_NEAR(seen.blue(), p.Expected.blue(), 4) << p.At.x() << "," << p.At.y();
    }
}

// A file of these formats cut short or overwritten gives no picture and a reason, never a crash.
TEST(FormatsTest, ABrokenFileIsDamaged)
{
    const QTemporaryDir dir;
    for (const char *name : {"quadrants.avif", "quadrants.heic", "turned.jxl"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = test::ReadAll(Fixture(name));
        ASSERT_GT(whole.size(), 100);
        QByteArray scribbled = whole;
        for (qsizetype i = 40; i < scribbled.size(); i += 7)
            scribbled[i] = char(scribbled[i] ^ 0x5A);
        const QByteArray variants[] = {whole.left(whole.size() / 2), whole.left(40), scribbled};
        for (const QByteArray &variant : variants) {
            const QString path =
                test::WriteFile(dir.filePath(QStringLiteral("broken-") + QString::fromUtf8(name)), variant);
            const DecodedPicture decoded = DecodePicture(path);
            if (decoded.Picture.isNull())
                EXPECT_NE(decoded.Failure, PictureFailure::None);
            else
                EXPECT_EQ(decoded.Picture.size(), QSize(64, 32));
        }
    }
}

TEST(FormatsTest, TheSupportedFormatsAreListedAndOfferedToTheDesktop)
{
    const QStringList suffixes = SupportedPictureSuffixes();
    for (const char *suffix : {"png", "jpg", "jpeg", "gif", "tif", "avif", "heic", "heif", "jxl"})
        EXPECT_TRUE(suffixes.contains(QString::fromUtf8(suffix))) << suffix;
    const QStringList types = SupportedPictureMimeTypes();
    for (const char *type :
         {"image/png", "image/jpeg", "image/avif", "image/heic", "image/heif", "image/jxl"})
        EXPECT_TRUE(types.contains(QString::fromUtf8(type))) << type;

    // The desktop file offers the program only types it reads, and every type of its own readers.
    const QString entry =
        QString::fromUtf8(test::ReadAll(QStringLiteral(ORRELIN_SOURCE_DIR "/data/orrelin.desktop")));
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption)
            .match(entry);
    ASSERT_TRUE(line.hasMatch());
    const QStringList offered = line.captured(1).split(u';', Qt::SkipEmptyParts);
    for (const QString &type : offered)
        EXPECT_TRUE(types.contains(type)) << type.toStdString();
    for (const char *type : {"image/avif", "image/heic", "image/heif", "image/jxl"})
        EXPECT_TRUE(offered.contains(QString::fromUtf8(type))) << type;
}

} // namespace
} // namespace orrelin
