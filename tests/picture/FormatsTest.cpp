// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/Picture.h"
#include "picture/PictureLoad.h"
#include "platform/Paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>
#include <vector>

namespace orrelin {
namespace {

// Checks that pictures in many formats decode to the right size and colours by whichever route
// they are read. Inputs are ready-made files found through Fixture in the source tree, images
// encoded on the spot, or grey and alpha TIFFs written by GreyAlphaTiff. Tests then compare the
// facts, the full decode, the reduced first decode and the pictures from DecodedOnEveryPath, which
// come paired with the name of their route. The last tests cover broken files and whether the
// supported types agree with the desktop file.
QString Fixture(const char *name)
{
    return QStringLiteral(ORRELIN_SOURCE_DIR "/tests/picture/fixtures/") + QString::fromUtf8(name);
}

// Files made by tools/samples/make_format_fixtures.sh: each shows the upright quadrants at 64 x 32.
// The cropped AVIFs hold them inside a magenta frame that their clean aperture cuts away (before
// the turn, for the turned one); the constant-luminance one is converted by libheif.
TEST(FormatsTest, ReadsAvifHeifAndJpegXlUpright)
{
    // Format names the kind of file, not its suffix: a ".heic" file must report "heif".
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
        // The facts must already allow for crop and turn; a quarter turn left out would give 32 x
        // 64.
        EXPECT_EQ(facts.UprightSize, QSize(64, 32));
        const DecodedPicture decoded = DecodePicture(path);
        EXPECT_EQ(decoded.Failure, PictureFailure::None);
        // Every decoder has to end in this one pixel format, whatever its library delivers.
        EXPECT_EQ(decoded.Picture.format(), QImage::Format_ARGB32_Premultiplied);
        // An empty string means no fault; comparing the text itself puts the fault into the
        // failure message.
        EXPECT_EQ(test::QuadrantFault(decoded.Picture), QString());
        // The callback is given the full size and answers with the size wanted, here 64 x 32 / 4 =
        // 16 x 8. FullSize must still report the whole picture, not the reduced one.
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
    // The points are the centres of three of the 32 x 16 quarters, well away from edges where
    // neighbouring colours could mix.
    const struct {
        QPoint At;
        QColor Expected;
    } patches[] = {
        {{16, 8}, QColor(200, 40, 40)}, {{48, 8}, QColor(40, 180, 60)}, {{16, 24}, QColor(30, 60, 200)}};
    for (const auto &p : patches) {
        // Four levels leave room for rounding yet still catch a missing conversion: the red patch
        // is about 184 in Display P3 numbers, which shown as they stand would miss the expected
        // 200.
        const QColor seen = shown.pixelColor(p.At);
        EXPECT_NEAR(seen.red(), p.Expected.red(), 4) << p.At.x() << "," << p.At.y();
        EXPECT_NEAR(seen.green(), p.Expected.green(), 4) << p.At.x() << "," << p.At.y();
        EXPECT_NEAR(seen.blue(), p.Expected.blue(), 4) << p.At.x() << "," << p.At.y();
    }
}

// Colours a JPEG XL stores premultiplied by their alpha show as they were, not multiplied by it
// a second time (premultiplied.jxl, from tools/samples/make_format_fixtures.sh).
TEST(FormatsTest, AJpegXlWithPremultipliedAlphaShowsItsColours)
{
    // The see-through quarters are the ones that reveal a second multiplication. Red 255 at alpha
    // 128 is stored as 128; multiplied again it becomes 64, which reads back as about 128 instead
    // of 255. The opaque quarter would look the same either way.
    const struct {
        QPoint At;
        QColor Shown;
    } quarters[] = {{{16, 8}, QColor(255, 0, 0, 128)},
                    {{48, 8}, QColor(0, 199, 0, 64)},
                    {{16, 24}, QColor(40, 80, 240, 255)},
                    {{48, 24}, QColor(250, 250, 250, 200)}};
    for (const auto &[way, picture] : test::DecodedOnEveryPath(Fixture("premultiplied.jxl"))) {
        SCOPED_TRACE(way);
        ASSERT_EQ(picture.size(), QSize(64, 32));
        for (const auto &q : quarters) {
            const QColor seen = picture.pixelColor(q.At);
            // Unpremultiplied from 8 bits: the fainter the alpha, the coarser the colour.
            const int tolerance = 255 / q.Shown.alpha() + 1;
            // Premultiplying leaves alpha itself untouched, so it must match exactly. The colours
            // may differ by 255 / 64 + 1 = 4 levels at alpha 64, but only by 2 at alpha 255.
            EXPECT_EQ(seen.alpha(), q.Shown.alpha()) << q.At.x() << "," << q.At.y();
            EXPECT_NEAR(seen.red(), q.Shown.red(), tolerance) << q.At.x() << "," << q.At.y();
            EXPECT_NEAR(seen.green(), q.Shown.green(), tolerance) << q.At.x() << "," << q.At.y();
            EXPECT_NEAR(seen.blue(), q.Shown.blue(), tolerance) << q.At.x() << "," << q.At.y();
        }
    }
}

// How a TIFF lays its samples out: in strips or in square tiles of Tile pixels (a multiple of 16),
// interleaved or in planes.
struct TiffLayout {
    uint32_t Tile = 0; // 0 for strips of 8 rows
    // PLANARCONFIG_CONTIG stores grey and alpha side by side for each pixel; PLANARCONFIG_SEPARATE
    // stores all the grey and all the alpha apart, each in its own strips or tiles.
    uint16_t Planar = PLANARCONFIG_CONTIG;
};

// A grey + alpha TIFF written with libtiff: four quarters of (grey, alpha) in 8-bit terms.
QByteArray GreyAlphaTiff(const QString &path, int bits, bool associated, bool whiteIsZero, int compression,
                         const int (&quarters)[4][2], TiffLayout layout = {})
{
    TIFF *file = TIFFOpen(QFile::encodeName(path).constData(), "w");
    // The empty result is how a caller learns that the file could not be made, so callers check
    // for it.
    if (!file)
        return {};
    const uint32_t width = 64;
    const uint32_t height = 32;
    // Declares what the second sample means: associated alpha says that the grey is already
    // multiplied by it, unassociated that it is not. The stored values below must agree with this
    // tag.
    const uint16_t extra[] = {uint16_t(associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA)};
    // TIFFSetField takes variable arguments that the compiler cannot check against the tag, so
    // each value is given in the integer type its tag expects.
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, uint16_t(2));
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC,
                 uint16_t(whiteIsZero ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(file, TIFFTAG_PLANARCONFIG, layout.Planar);
    TIFFSetField(file, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    TIFFSetField(file, TIFFTAG_COMPRESSION, uint16_t(compression));
    // A TIFF is either tiled or in strips, and the write calls further down must follow the same
    // choice.
    if (layout.Tile > 0) {
        TIFFSetField(file, TIFFTAG_TILEWIDTH, layout.Tile);
        TIFFSetField(file, TIFFTAG_TILELENGTH, layout.Tile);
    } else {
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
    }
    // Sample 0 is the grey, 1 the alpha, as stored; outside the picture (in a tile) nothing.
    const auto stored = [&](uint32_t x, uint32_t y, int channel) {
        // Tiles are written whole even where they overhang. With tiles of 48 the second one covers
        // columns 48 to 95, of which 64 to 95 lie outside the picture and are filled with 0.
        if (x >= width || y >= height)
            return 0;
        // Quarters are numbered row by row: pixel (40, 20) gives 2 + 1 = 3, the lower right one.
        const int *q = quarters[(y >= 16 ? 2 : 0) + (x >= 32 ? 1 : 0)];
        const int alpha = q[1];
        if (channel == 1)
            return alpha;
        // Where 0 means white the scale is reversed, so grey 200 is stored as 55. This comes
        // before the multiplication by alpha, which applies to the stored value.
        const int grey = whiteIsZero ? 255 - q[0] : q[0];
        // Adding 127 rounds to the nearest level: grey 100 at alpha 128 becomes (12800 + 127) /
        // 255 = 50.
        return associated ? (grey * alpha + 127) / 255 : grey;
    };
    const bool planes = layout.Planar == PLANARCONFIG_SEPARATE;
    const int perPixel = planes ? 1 : 2;
    // Columns x rows pixels from (left, top), of one plane or both interleaved.
    const auto block = [&](uint32_t left, uint32_t top, uint32_t columns, uint32_t rows, int plane) {
        // One interleaved tile of 48 x 48 at 8 bits takes 48 * 48 * 2 = 4608 bytes; 16 bits double
        // that, and a single plane halves it.
        std::vector<uint8_t> bytes(size_t(columns) * rows * perPixel * size_t(bits / 8));
        // A second view of the same buffer for 16-bit samples, in the machine's own byte order,
        // which is what libtiff expects from its caller.
        auto *samples16 = reinterpret_cast<uint16_t *>(bytes.data());
        // Counts samples, not bytes, so the same index serves both views.
        size_t at = 0;
        for (uint32_t y = top; y < top + rows; ++y) {
            for (uint32_t x = left; x < left + columns; ++x) {
                // With planes this runs once, for the plane asked for; interleaved it runs for
                // grey and then alpha, so the two end up side by side.
                for (int channel = planes ? plane : 0; channel < (planes ? plane + 1 : 2); ++channel, ++at) {
                    // The factor 257 stretches 8 bits over the full 16-bit range: 0 stays 0 and
                    // 255 becomes 65535, so the expected colours hold at both depths.
                    if (bits == 8)
                        bytes[at] = uint8_t(stored(x, y, channel));
                    else
                        samples16[at] = uint16_t(stored(x, y, channel) * 257);
                }
            }
        }
        return bytes;
    };
    // Interleaved data goes out in a single pass as plane 0; separate planes take one pass for
    // grey and one for alpha.
    for (int plane = 0; plane < (planes ? 2 : 1); ++plane) {
        if (layout.Tile > 0) {
            // Steps by whole tiles, so the last ones may start inside the picture and end outside
            // it: 64 x 32 in tiles of 48 needs two tiles, at x 0 and x 48.
            for (uint32_t y = 0; y < height; y += layout.Tile) {
                for (uint32_t x = 0; x < width; x += layout.Tile) {
                    std::vector<uint8_t> tile = block(x, y, layout.Tile, layout.Tile, plane);
                    TIFFWriteTile(file, tile.data(), x, y, 0, uint16_t(plane));
                }
            }
        } else {
            // Rows go out from top to bottom, since a compressed strip can only be written in
            // sequence.
            for (uint32_t y = 0; y < height; ++y) {
                std::vector<uint8_t> line = block(0, y, width, 1, plane);
                TIFFWriteScanline(file, line.data(), y, uint16_t(plane));
            }
        }
    }
    // Closing writes out what is still buffered and the directory of tags, so the file must be
    // closed before it is read back.
    TIFFClose(file);
    return test::ReadAll(path);
}

// Qt 6.4 shows grey + alpha TIFFs opaque; libtiff reads their alpha, at both depths, associated or not,
// in strips and tiles, interleaved and in planes.
TEST(FormatsTest, AGreyTiffKeepsItsAlpha)
{
    // Pairs of grey and alpha, with no quarter fully clear: at alpha 0 no grey could be read back.
    const int quarters[4][2] = {{200, 255}, {100, 128}, {30, 64}, {250, 200}};
    const struct {
        const char *Name;
        int Bits;
        bool Associated;
        bool WhiteIsZero;
        int Compression;
        TiffLayout Layout = {};
    } cases[] = {
        {"grey8.tif", 8, false, false, COMPRESSION_NONE},
        {"grey8-associated.tif", 8, true, false, COMPRESSION_NONE},
        {"grey8-lzw.tif", 8, false, false, COMPRESSION_LZW},
        {"grey8-white-is-zero.tif", 8, false, true, COMPRESSION_NONE},
        {"grey16.tif", 16, false, false, COMPRESSION_NONE},
        {"grey16-associated-deflate.tif", 16, true, false, COMPRESSION_ADOBE_DEFLATE},
        {"grey8-planes.tif", 8, false, false, COMPRESSION_NONE, {0, PLANARCONFIG_SEPARATE}},
        {"grey16-associated-planes-lzw.tif", 16, true, false, COMPRESSION_LZW, {0, PLANARCONFIG_SEPARATE}},
        {"grey8-tiles.tif", 8, false, false, COMPRESSION_NONE, {16, PLANARCONFIG_CONTIG}},
        {"grey16-white-is-zero-tiles-deflate.tif",
         16,
         false,
         true,
         COMPRESSION_ADOBE_DEFLATE,
         {16, PLANARCONFIG_CONTIG}},
        // Tiles that stand out past the picture's right and bottom edges.
        {"grey8-associated-large-tiles.tif", 8, true, false, COMPRESSION_LZW, {48, PLANARCONFIG_CONTIG}},
        {"grey8-tiles-in-planes.tif", 8, false, false, COMPRESSION_NONE, {48, PLANARCONFIG_SEPARATE}},
        {"grey16-tiles-in-planes-deflate.tif",
         16,
         true,
         false,
         COMPRESSION_ADOBE_DEFLATE,
         {16, PLANARCONFIG_SEPARATE}},
    };
    const QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QString::fromUtf8(c.Name));
        ASSERT_FALSE(
            GreyAlphaTiff(path, c.Bits, c.Associated, c.WhiteIsZero, c.Compression, quarters, c.Layout)
                .isEmpty());
        EXPECT_EQ(ReadPictureFacts(path).UprightSize, QSize(64, 32));
        for (const auto &[way, picture] : test::DecodedOnEveryPath(path)) {
            SCOPED_TRACE(way);
            ASSERT_EQ(picture.size(), QSize(64, 32));
            for (int i = 0; i < 4; ++i) {
                // Takes the centre of each quarter in the order GreyAlphaTiff numbers them: i = 3
                // reads (48, 24).
                const QColor seen = picture.pixelColor(16 + 32 * (i % 2), 8 + 16 * (i / 2));
                const int tolerance = 255 / quarters[i][1] + 1;
                // One level of slack for alpha covers rounding; the grey gets more where alpha is
                // low, 4 levels at alpha 64.
                EXPECT_NEAR(seen.alpha(), quarters[i][1], 1) << i;
                EXPECT_NEAR(seen.red(), quarters[i][0], tolerance) << i;
                EXPECT_EQ(seen.red(), seen.blue()) << i;
            }
        }
    }
}

// A name whose bytes are no UTF-8 (Latin-1 "café") reaches every reader, Qt's and each library's,
// by its bytes: each file decodes under it, on every path, as under a plain name.
TEST(FormatsTest, ANameThatIsNoUtf8DecodesAsAPlainOneOnEveryPath)
{
    const QTemporaryDir dir;
    const test::EmptiedAtEnd emptied(dir.path());
    const QImage quadrants = test::Quadrants({64, 32});
    // With 16 bits a channel the PNG is written at that depth too, so the two "png" cases differ
    // in what the reader has to handle.
    QImage deep = quadrants.convertToFormat(QImage::Format_RGBA64);
    const int quarters[4][2] = {{200, 255}, {100, 128}, {30, 64}, {250, 200}};
    // Each case carries the bytes of a file, so exactly the same content can be stored under both
    // names.
    const struct {
        const char *Suffix;
        QByteArray Bytes;
    } cases[] = {
        {"png", test::Encoded(quadrants, "png")},
        {"png", test::Encoded(deep, "png")},
        {"jpg", test::Encoded(test::Quadrants({640, 320}), "jpg")},
        {"gif", test::ReadAll(QStringLiteral(ORRELIN_SOURCE_DIR "/tests/data/animation/once.gif"))},
        {"bmp", test::Encoded(quadrants, "bmp")},
        {"webp", test::Encoded(quadrants, "webp")},
        {"tif", test::Encoded(quadrants, "tif")},
        {"tif", GreyAlphaTiff(dir.filePath(QStringLiteral("grey.tif")), 8, false, false, COMPRESSION_NONE,
                              quarters)},
        {"avif", test::ReadAll(Fixture("quadrants.avif"))},
        {"heic", test::ReadAll(Fixture("quadrants.heic"))},
        {"jxl", test::ReadAll(Fixture("quadrants.jxl"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Suffix);
        // Stops here if an encoder or a fixture gave nothing; otherwise two empty files would be
        // compared.
        ASSERT_FALSE(c.Bytes.isEmpty());
        const QString plain =
            test::WriteFile(dir.filePath(QStringLiteral("plain.") + QString::fromUtf8(c.Suffix)), c.Bytes);
        const QByteArray name = QByteArray("caf\xE9.") + c.Suffix;
        ASSERT_FALSE(test::WriteRawFile(dir.path(), name, c.Bytes).isEmpty());
        const QString latin1 = dir.path() + u'/' + PathFromBytes(name);

        // The plain name is the yardstick: the test asks only that both names give the same
        // result, not what the picture shows.
        EXPECT_EQ(ReadPictureFacts(latin1).UprightSize, ReadPictureFacts(plain).UprightSize);
        const auto expected = test::DecodedOnEveryPath(plain);
        const auto seen = test::DecodedOnEveryPath(latin1);
        // The routes are compared index by index below, so both lists must be equally long.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(seen[i].first);
            // Two null images compare equal, so without this a format that decodes under neither
            // name would pass.
            ASSERT_FALSE(expected[i].second.isNull());
            EXPECT_EQ(seen[i].second, expected[i].second);
        }
    }
}

// A file of these formats cut short or overwritten gives no picture and a reason, never a crash.
TEST(FormatsTest, ABrokenFileIsDamaged)
{
    const QTemporaryDir dir;
    for (const char *name : {"quadrants.avif", "quadrants.heic", "turned.jxl"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = test::ReadAll(Fixture(name));
        // Makes sure that the 40-byte cut below really shortens the file and that there are bytes
        // left to overwrite.
        ASSERT_GT(whole.size(), 100);
        QByteArray scribbled = whole;
        // The first 40 bytes stay whole, then every seventh byte is changed: 40, 47, 54 and so on.
        // XOR with a value other than 0 changes the byte each time.
        for (qsizetype i = 40; i < scribbled.size(); i += 7)
            scribbled[i] = char(scribbled[i] ^ 0x5A);
        const QByteArray variants[] = {whole.left(whole.size() / 2), whole.left(40), scribbled};
        for (const QByteArray &variant : variants) {
            const QString path =
                test::WriteFile(dir.filePath(QStringLiteral("broken-") + QString::fromUtf8(name)), variant);
            const DecodedPicture decoded = DecodePicture(path);
            // Both outcomes are accepted, since a decoder may still recover a picture from a
            // damaged file. Without a picture there must be a reason, and with one the size must
            // be the true one.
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
    // The multiline option lets ^ and $ match at each line, and the dot does not cross a line
    // break, so only the value of the MimeType entry is captured.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption)
            .match(entry);
    ASSERT_TRUE(line.hasMatch());
    // Entries in a desktop file's list end in a semicolon; skipping empty parts drops the blank
    // piece after the last one.
    const QStringList offered = line.captured(1).split(u';', Qt::SkipEmptyParts);
    for (const QString &type : offered)
        EXPECT_TRUE(types.contains(type)) << type.toStdString();
    // Together with the loop above this checks both directions, but a supported type outside these
    // four may be left out of the desktop file without failing here.
    for (const char *type : {"image/avif", "image/heic", "image/heif", "image/jxl"})
        EXPECT_TRUE(offered.contains(QString::fromUtf8(type))) << type;
}

} // namespace
} // namespace orrelin
