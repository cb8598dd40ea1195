// SPDX-License-Identifier: MIT
#include "picture/Picture.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orrelin {
namespace {

// Loads files of many kinds and checks that a good one comes back upright, in sRGB and as
// premultiplied ARGB, and an unusable one as a null picture. The loading tests write files into a
// temporary folder or read the bundled samples, pass the path to LoadPicture and look at size,
// format or single pixels. The last test makes blank pictures with NewPicture and needs no file.
// googletest builds the fixture anew for each test, so no file is left over from another.
class PictureTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
};

// A 7 x 5 GIF; Qt reads GIF but cannot write it.
const QByteArray Gif7x5("\x47\x49\x46\x38\x37\x61\x07\x00\x05\x00\x81\x00\x00\x00\x00\xff\x00\x00\x00"
                        "\x00\x00\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x07\x00\x05\x00\x00\x08\x0c\x00"
                        "\x01\x08\x1c\x48\xb0\xa0\xc1\x83\x07\x03\x02\x00\x3b",
                        51);

TEST_F(PictureTest, LoadsEveryFormatAsPremultipliedArgb)
{
    // Written first, because the loop only creates files that are not there yet; this is the one
    // it finds and leaves alone.
    test::WriteFile(Dir.filePath(QStringLiteral("a.gif")), Gif7x5);
    for (const char *name : {"a.png", "a.jpg", "a.bmp", "a.gif", "a.tiff", "a.webp"}) {
        const QString path = Dir.filePath(QString::fromUtf8(name));
        if (!QFileInfo::exists(path))
            test::WritePicture(path, QSize(7, 5), Qt::blue);
        const QImage picture = LoadPicture(path);
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(7, 5)) << name;
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied) << name;
    }
}

TEST_F(PictureTest, ReadsEveryBundledSample)
{
    const struct {
        const char *Name;
        QSize Size;
    } samples[] = {{"harbour-dusk.jpg", {2400, 1500}},
                   {"meadow.png", {1200, 800}},
                   {"lantern.png", {800, 800}},
                   {"tiles.gif", {640, 480}},
                   {"dunes.tiff", {1000, 667}},
                   // Stored 1440 x 1080 on its side, shown upright.
                   {"lighthouse-portrait.jpg", {1080, 1440}},
                   {"garden-p3.jpg", {1600, 1067}}};
    for (const auto &s : samples) {
        const QImage picture =
            LoadPicture(QStringLiteral(ORRELIN_SOURCE_DIR "/samples/") + QString::fromLatin1(s.Name));
        // A missing sample loads as a null picture of 0 x 0 and so fails here under its name.
        EXPECT_EQ(picture.size(), s.Size) << s.Name;
    }
}

// The lantern of the portrait sample glows near the top once the picture is upright, and the
// P3 sample is brought into sRGB rather than shown as stored.
TEST_F(PictureTest, ThePhoneSamplesShowUprightAndInSrgb)
{
    const QImage portrait =
        LoadPicture(QStringLiteral(ORRELIN_SOURCE_DIR "/samples/lighthouse-portrait.jpg"));
    // ASSERT, because a point read below lies outside a picture left on its side: y = 1400 needs
    // more than 1080 rows.
    ASSERT_EQ(portrait.size(), QSize(1080, 1440));
    EXPECT_GT(qGray(portrait.pixel(300, 410)), 220) << "the lantern";
    EXPECT_LT(qGray(portrait.pixel(100, 1400)), 60) << "the headland";
    const QImage garden = LoadPicture(QStringLiteral(ORRELIN_SOURCE_DIR "/samples/garden-p3.jpg"));
    ASSERT_FALSE(garden.isNull());
    // Qt's reader on its own leaves the P3 values as stored; the flowers' saturated colours move.
    const QImage stored = QImage(QStringLiteral(ORRELIN_SOURCE_DIR "/samples/garden-p3.jpg"));
    ASSERT_EQ(stored.size(), garden.size());
    int moved = 0;
    int seen = 0;
    // Every 16th pixel both ways: 1600 x 1067 gives 100 * 67 = 6700 points, of which more than
    // 1340 must differ by over 8 in some channel. The margin of 8 keeps small rounding differences
    // from counting.
    for (int y = 0; y < garden.height(); y += 16) {
        for (int x = 0; x < garden.width(); x += 16, ++seen) {
            const QRgb a = garden.pixel(x, y);
            const QRgb b = stored.pixel(x, y);
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))}) > 8)
                ++moved;
        }
    }
    EXPECT_GT(moved, seen / 5);
}

TEST_F(PictureTest, KeepsAlphaOfTranslucentPixels)
{
    QImage source(2, 1, QImage::Format_ARGB32);
    // The smallest alpha above zero, the first to be lost if a conversion rounds it away.
    source.setPixel(0, 0, qRgba(255, 0, 0, 1));
    source.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QString path = Dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(source.save(path));
    const QImage picture = LoadPicture(path);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 1);
    EXPECT_EQ(qAlpha(picture.pixel(1, 0)), 0);
}

TEST_F(PictureTest, APictureUnderAnotherKindsNameIsReadByItsContents)
{
    // The kinds Qt reads itself are named to its reader by their signature; the name's suffix
    // must not decide, nor stop a mislabelled file from being read.
    const struct {
        const char *Written, *Named;
    } cases[] = {{"png", "photo.jpg"}, {"bmp", "scan.png"}, {"jpg", "picture.png"}, {"png", "noname"}};
    for (const auto &c : cases) {
        const QString written = test::WritePicture(
            Dir.filePath(QStringLiteral("source.") + QString::fromLatin1(c.Written)), QSize(7, 5), Qt::blue);
        const QString named = Dir.filePath(QString::fromLatin1(c.Named));
        // QFile::rename refuses to overwrite, so the new name must be free.
        QFile::remove(named);
        ASSERT_TRUE(QFile::rename(written, named)) << c.Named;
        const QImage picture = LoadPicture(named);
        ASSERT_FALSE(picture.isNull()) << c.Written << " as " << c.Named;
        EXPECT_EQ(picture.size(), QSize(7, 5)) << c.Named;
        EXPECT_GT(picture.pixelColor(3, 2).blue(), 240) << c.Named;
    }
}

TEST_F(PictureTest, AnythingUnreadableGivesTheEmptyPicture)
{
    const QString garbage = test::WriteFile(Dir.filePath(QStringLiteral("garbage.png")), "not a picture");
    const QString empty = test::WriteFile(Dir.filePath(QStringLiteral("empty.jpg")), "");
    QByteArray png;
    {
        QFile f(test::WritePicture(Dir.filePath(QStringLiteral("whole.png")), QSize(64, 64)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        png = f.readAll();
    }
    // The first third begins like a real PNG and then breaks off; rows decoded up to there must
    // not come back as a picture.
    const QString truncated =
        test::WriteFile(Dir.filePath(QStringLiteral("cut.png")), png.left(png.size() / 3));
    const QString fifo = Dir.filePath(QStringLiteral("fifo.png"));
    // Nothing writes to this pipe, and an ordinary open for reading would wait for a writer, so
    // the loader has to turn it down without blocking or the test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    for (const QString &path : {garbage, empty, truncated, fifo, Dir.path(),
                                Dir.filePath(QStringLiteral("absent.png")), QString()}) {
        const QImage picture = LoadPicture(path);
        EXPECT_TRUE(picture.isNull()) << qPrintable(path);
        EXPECT_EQ(picture.width(), 0);
        EXPECT_EQ(picture.height(), 0);
    }
}

TEST_F(PictureTest, NewPictureIsTransparentOrEmpty)
{
    const QImage picture = NewPicture(4, 3);
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixel(2, 1), 0u);
    // A side of zero or below gives a null picture, and so does a size too large to hold: 100000 x
    // 100000 at 4 bytes a pixel is 40,000,000,000 bytes. With INT_MAX on both sides even the pixel
    // count is far beyond an int.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {INT_MAX, INT_MAX}, {100000, 100000}})
        EXPECT_TRUE(NewPicture(w, h).isNull()) << w << "x" << h;
}

} // namespace
} // namespace orrelin
