// SPDX-License-Identifier: MIT
#include "picture/PictureSave.h"

#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/Orientation.h"
#include "picture/Picture.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <jpeglib.h>
#include <ostream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace orrelin {
namespace {

// Red grows to the right, green downwards, alpha (where kept) towards the bottom right: every
// turn and mirror of it looks different, and a JPEG keeps it close.
QImage Gradient(QSize size, bool alpha)
{
    QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Both sides must be at least 2, or width - 1 and height - 1 divide by zero. In a 64 x 48
    // picture x = 63 gives red 63 * 255 / 63 = 255, and the last pixel's alpha is 64 + 110 * 191 /
    // 110 = 255. Alpha starts at 64 and so is never 0, where a colour could be lost.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y,
                             qRgba(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), 96,
                                   alpha ? 64 + (x + y) * 191 / (size.width() + size.height() - 2) : 255));
    return picture;
}

// The mean difference per channel of two pictures of one size; 255 when the sizes differ.
double MeanDifference(const QImage &a, const QImage &b)
{
    // 255 lies far above the limits the round trip test allows, so a wrong size or an empty
    // picture fails the comparison without a check of its own.
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    // Each pixel adds four differences, hence the 4. If red alone is off by 8 everywhere, the
    // result is 8 / 4 = 2.
    return sum / (4.0 * x.width() * x.height());
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct RoundTrip {
    const char *Name;
    const char *Suffix; // of the source and the saved file
    QSize Size;         // upright
    int Orientation;    // the source's EXIF orientation
    std::vector<RotateFlip> Turns;
    bool Crop;
    bool Lossless; // expected of the save
};

// googletest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const RoundTrip &c, std::ostream *out)
{
    *out << c.Name;
}

class SaveRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

// Plays through a session: write a source, load it, turn and crop it as the user would, save it,
// and load the result again. The comparison is with the loaded and edited picture, not with the
// gradient, so the loss of the first JPEG encoding is not counted against the save.
TEST_P(SaveRoundTripTest, TheSavedFileDecodesToTheShownPicture)
{
    const RoundTrip &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const bool png = QByteArray(c.Suffix) == "png";
    const QImage upright = Gradient(c.Size, png);
    const QString source = dir.filePath(QStringLiteral("source.") + QLatin1String(c.Suffix));
    test::WriteFile(source,
                    png ? test::Encoded(upright, "png")
                        : test::JpegWithOrientation(test::StoredFor(upright, c.Orientation), c.Orientation));

    // What the window shows after the user's turns and crop, and what it knows of them.
    QImage shown = LoadPicture(source);
    // For orientations 5 to 8 the sides are swapped in the file, so a loader that ignored the tag
    // would give 48 x 64 here instead of 64 x 48.
    ASSERT_EQ(shown.size(), c.Size);
    PictureEdits edits;
    for (const RotateFlip how : c.Turns) {
        // The pixels and the recorded turn must change together and in the same order: a lossless
        // save turns the source's own data, and needs a record that matches what is shown.
        RotateFlipPicture(shown, how);
        edits.Turn = TurnedFurther(edits.Turn, how);
    }
    if (c.Crop) {
        shown = shown.copy(QRect(QPoint(5, 3), shown.size() / 2));
        edits.Cropped = true;
    }

    SaveRequest request;
    request.Source = source;
    request.Shown = shown;
    request.Edits = edits;
    request.Target = dir.filePath(QStringLiteral("saved.") + QLatin1String(c.Suffix));
    request.Format = *WritableFormatOf(request.Target);
    const SaveResult result = SavePicture(request);
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    EXPECT_EQ(result.Lossless, c.Lossless);

    const QImage saved = LoadPicture(request.Target);
    EXPECT_EQ(saved.size(), shown.size());
    // A JPEG encoded again differs by its quantisation; a wrong turn differs by far more.
    EXPECT_LT(MeanDifference(saved, shown), png ? 0.5 : 3.0);
    if (!png) {
        // The saved pixels are already upright. A tag still set to 6 would make a reader turn them
        // once more.
        EXPECT_EQ(ReadPictureFacts(request.Target).Orientation, 1);
    }
    if (c.Lossless) {
        // The camera's metadata travels with the pixels.
        EXPECT_TRUE(ReadAll(request.Target).contains(QByteArray("Exif\0\0", 6)));
    }
}

using RF = RotateFlip;
const QSize Blocks(64, 48);  // whole 16 x 16 blocks: every turn is lossless
// 60 is three blocks of 16 and 12 pixels over, 44 is two blocks and 12 over. A JPEG can hold
// incomplete blocks only at its right and bottom edges, so a turn that would bring them to the
// left or top cannot be done by moving blocks.
const QSize Partial(60, 44); // partial blocks at the right and bottom edges

// Lossless is expected only of an uncropped JPEG of whole blocks, one without turns included; the
// PNG rows and every crop expect false. The rows with orientations 4 to 7 check that the source's
// tag and the user's turns are combined, not just one of them applied.
INSTANTIATE_TEST_SUITE_P(
    Saving, SaveRoundTripTest,
    ::testing::Values(
        RoundTrip{"JpegAsOpened", "jpg", Blocks, 1, {}, false, true},
        RoundTrip{"JpegQuarterRight", "jpg", Blocks, 1, {RF::Rotate90}, false, true},
        RoundTrip{"JpegHalf", "jpg", Blocks, 1, {RF::Rotate180}, false, true},
        RoundTrip{"JpegMirroredThenTurned", "jpg", Blocks, 1, {RF::FlipX, RF::Rotate90}, false, true},
        RoundTrip{"JpegTopToBottom", "jpg", Blocks, 1, {RF::FlipY}, false, true},
        RoundTrip{"JpegTurnedBack", "jpg", Blocks, 1, {RF::Rotate90, RF::Rotate270}, false, true},
        RoundTrip{"OrientedJpegAsOpened", "jpg", Blocks, 6, {}, false, true},
        RoundTrip{"OrientedJpegTurned", "jpg", Blocks, 5, {RF::Rotate270}, false, true},
        RoundTrip{"TransverseJpegMirrored", "jpg", Blocks, 7, {RF::FlipX}, false, true},
        RoundTrip{"UpsideDownJpegMirrored", "jpg", Blocks, 4, {RF::FlipY, RF::Rotate90}, false, true},
        RoundTrip{"JpegOfPartialBlocksTurned", "jpg", Partial, 1, {RF::Rotate90}, false, false},
        RoundTrip{"JpegOfPartialBlocksMirrored", "jpg", Partial, 1, {RF::FlipX}, false, false},
        RoundTrip{"JpegCropped", "jpg", Blocks, 1, {}, true, false},
        RoundTrip{"JpegTurnedAndCropped", "jpg", Blocks, 6, {RF::Rotate90}, true, false},
        RoundTrip{"PngWithAlpha", "png", Partial, 1, {}, false, false},
        RoundTrip{"PngWithAlphaTurned", "png", Partial, 1, {RF::Rotate270}, false, false},
        RoundTrip{"PngWithAlphaMirrored", "png", Partial, 1, {RF::FlipY}, false, false},
        RoundTrip{"PngWithAlphaCropped", "png", Partial, 1, {RF::FlipX}, true, false}),
    [](const auto &param) { return std::string(param.param.Name); });

// Every DCT coefficient of every component of a baseline or progressive JPEG, in order.
std::vector<JCOEF> Coefficients(const QByteArray &jpeg)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // Must be set before the decompressor is created, which may already report through it. The
    // standard handler ends the process on a fatal error, so only well-formed JPEG data may be
    // passed in.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // Reads straight from the array without copying it, so jpeg has to stay alive and unchanged
    // until decoding ends.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Gives the quantised coefficients as stored, with no inverse transform or colour conversion,
    // so two files can be compared exactly. The arrays belong to info and go with it.
    jvirt_barray_ptr *arrays = jpeg_read_coefficients(&info);
    std::vector<JCOEF> all;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info &component = info.comp_info[c];
        for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
            JBLOCKARRAY blocks =
                info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[c], row, 1, FALSE);
            // Each block holds DCTSIZE2 = 64 values. Luma of 64 x 48 at full resolution has 8 x 6
            // blocks and so adds 48 * 64 = 3072.
            for (JDIMENSION col = 0; col < component.width_in_blocks; ++col)
                all.insert(all.end(), blocks[0][col], blocks[0][col] + DCTSIZE2);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return all;
}

// jpegtran's turn of the file at source.
QByteArray JpegtranTurned(const QString &source, const QStringList &how)
{
    QProcess jpegtran;
    // -perfect makes jpegtran fail instead of leaving edge blocks unturned when a picture has
    // incomplete ones. A failure, a timeout or a missing program all give an empty result.
    jpegtran.start(QStringLiteral("jpegtran"), how + QStringList{QStringLiteral("-perfect"), source});
    if (!jpegtran.waitForFinished() || jpegtran.exitCode() != 0)
        return {};
    return jpegtran.readAllStandardOutput();
}

struct LosslessCase {
    const char *Name;
    int Orientation;
    std::vector<RotateFlip> Turns;
    const char *Jpegtran; // the same turn of the stored pixels as jpegtran's option
};

void PrintTo(const LosslessCase &c, std::ostream *out)
{
    *out << c.Name;
}

class LosslessTurnTest : public ::testing::TestWithParam<LosslessCase> {};

// Saves a turned JPEG, has jpegtran turn the same source, and compares the coefficients. Comparing
// whole files would be too strict, as headers and entropy coding may differ while the picture data
// is the same.
TEST_P(LosslessTurnTest, GivesJpegtransCoefficients)
{
    const LosslessCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage upright = Gradient(Blocks, false);
    const QString source =
        test::WriteFile(dir.filePath(QStringLiteral("photo.jpg")),
                        test::JpegWithOrientation(test::StoredFor(upright, c.Orientation), c.Orientation));
    QImage shown = LoadPicture(source);
    SaveRequest request;
    request.Source = source;
    for (const RotateFlip how : c.Turns) {
        RotateFlipPicture(shown, how);
        request.Edits.Turn = TurnedFurther(request.Edits.Turn, how);
    }
    request.Shown = shown;
    request.Target = dir.filePath(QStringLiteral("turned.jpg"));
    request.Format = "jpeg";
    const SaveResult result = SavePicture(request);
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    ASSERT_TRUE(result.Lossless);

    const QByteArray expected = JpegtranTurned(source, QString::fromLatin1(c.Jpegtran).split(u' '));
    ASSERT_FALSE(expected.isEmpty()) << "jpegtran (libjpeg-turbo-progs) did not run";
    const std::vector<JCOEF> ours = Coefficients(ReadAll(request.Target));
    // Two empty lists would compare equal, so the next check needs this one to mean anything.
    EXPECT_FALSE(ours.empty());
    EXPECT_TRUE(ours == Coefficients(expected));
}

// A mirror moves the top left corner to the top right, and a quarter turn right moves that to the
// bottom right: this is jpegtran's -transverse. Orientation 6 already asks for a quarter turn
// right, so a further Rotate270 cancels it, and -copy all serves as a run without any turn.
INSTANTIATE_TEST_SUITE_P(
    Saving, LosslessTurnTest,
    ::testing::Values(LosslessCase{"QuarterRight", 1, {RF::Rotate90}, "-rotate 90"},
                      LosslessCase{"QuarterLeft", 1, {RF::Rotate270}, "-rotate 270"},
                      LosslessCase{"Mirrored", 1, {RF::FlipX}, "-flip horizontal"},
                      LosslessCase{"MirroredThenQuarterRight", 1, {RF::FlipX, RF::Rotate90}, "-transverse"},
                      // The file's own orientation is part of the turn.
                      LosslessCase{"StoredTurnedRight", 6, {}, "-rotate 90"},
                      LosslessCase{"StoredTurnedRightTurnedBack", 6, {RF::Rotate270}, "-copy all"},
                      LosslessCase{"StoredTransposed", 5, {}, "-transpose"}),
    [](const auto &param) { return std::string(param.param.Name); });

// A JPEG whose only marker before the frame is an APP1 segment of body.
QByteArray JpegWithApp1(const QByteArray &body, int declaredLength = -1)
{
    const QByteArray jpeg = test::Encoded(Gradient({16, 16}, false), "jpg");
    // The length field counts its own two bytes, so a body of 32 bytes declares 34. A caller can
    // pass a false length to build a broken segment; 1 is below what the field itself takes up.
    const int length = declaredLength >= 0 ? declaredLength : int(body.size()) + 2;
    return jpeg.left(2) + QByteArray::fromHex("ffe1") + char(length >> 8) + char(length & 0xFF) + body +
           jpeg.mid(2);
}

TEST(ResetJpegOrientation, SetsOnlyAReadableTagAndNeverReadsPastTheBytes)
{
    const QByteArray exif("Exif\0\0", 6);
    const QByteArray bigEndian = test::ExifWithOrientation(8);
    QByteArray littleEndian = QByteArray::fromHex("49492a0008000000"
                                                  "0100"
                                                  "120103000100000006000000"
                                                  "00000000");
    const struct {
        const char *Name;
        QByteArray Jpeg;
        bool Changed;
    } cases[] = {
        {"big-endian", JpegWithApp1(exif + bigEndian), true},
        {"little-endian", JpegWithApp1(exif + littleEndian), true},
        {"already upright", JpegWithApp1(exif + test::ExifWithOrientation(1)), false},
        {"not EXIF", JpegWithApp1(QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + bigEndian), false},
        {"no TIFF header", JpegWithApp1(exif + "XX"), false},
        {"directory past the end", JpegWithApp1(exif + QByteArray::fromHex("4d4d002a0000ffff")), false},
        {"entries past the end", JpegWithApp1(exif + QByteArray::fromHex("4d4d002a00000008ffff0112")), false},
        {"tag of the wrong type",
         JpegWithApp1(exif + QByteArray::fromHex("4d4d002a000000080001011200040000000100000006")), false},
        {"segment longer than the file", JpegWithApp1(exif + bigEndian).left(30), false},
        {"segment length below its own", JpegWithApp1(exif + bigEndian, 1), false},
        {"no JPEG", QByteArray("GIF89a"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto &c : cases) {
        QByteArray jpeg = c.Jpeg;
        EXPECT_EQ(ResetJpegOrientation(jpeg), c.Changed) << c.Name;
        EXPECT_EQ(jpeg.size(), c.Jpeg.size()) << c.Name;
        if (c.Changed) {
            const qsizetype at = jpeg.indexOf(exif) + exif.size();
            EXPECT_EQ(ExifOrientation(jpeg.mid(at)), 1) << c.Name;
        } else {
            EXPECT_EQ(jpeg, c.Jpeg) << c.Name;
        }
    }
}

SaveRequest PngRequest(const QString &target)
{
    SaveRequest request;
    request.Shown = Gradient({20, 10}, true);
    request.Source = target; // no JPEG: nothing is read from it
    request.Target = target;
    request.Format = "png";
    return request;
}

TEST(SavePicture, ReplacesAFileOnlyWhenTheUserAgreed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = test::WriteFile(dir.filePath(QStringLiteral("there.png")), "someone's file");
    SaveRequest request = PngRequest(target);

    const SaveResult refused = SavePicture(request);
    EXPECT_TRUE(refused.Error.contains(QStringLiteral("there.png"))) << refused.Error.toStdString();
    EXPECT_EQ(ReadAll(target), "someone's file");

    request.Replace = true;
    ASSERT_TRUE(SavePicture(request).Error.isEmpty());
    EXPECT_EQ(LoadPicture(target).size(), QSize(20, 10));
    // Hidden files count too: a temporary file left beside the target would make this 2.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SavePicture, AFolderThatCannotBeWrittenGivesAMessageAndNoFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const SaveResult result = SavePicture(PngRequest(folder + QStringLiteral("/saved.png")));
    // Given back at once, before any check, so that the temporary folder can be cleaned up
    // whatever the checks find.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(result.Error.startsWith(QStringLiteral("Cannot save saved.png: ")))
        << result.Error.toStdString();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A disk that fills up during the write, as a limit on the size of files this process writes.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ matters, since by default the signal ends the process; ignored, the write
    // fails with an error instead. Only the soft limit is lowered, because an ordinary process may
    // raise that again up to the hard one, which the destructor relies on.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first, so the signal cannot strike with its old handler while the small
    // limit still holds.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};

TEST(SavePicture, AWriteThatFailsHalfwayLeavesTheOldFileAndNoPartOfTheNew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = test::WriteFile(dir.filePath(QStringLiteral("there.png")), "someone's file");
    SaveRequest request = PngRequest(target);
    // Meant to need more than the 1000 bytes allowed below, where the 20 x 10 picture of
    // PngRequest might fit.
    request.Shown = Gradient({300, 300}, true);
    request.Replace = true;
    SaveResult result;
    {
        // The limit holds for the whole process, so its scope covers the save alone and ends
        // before the checks.
        const FileSizeLimit limit(1000);
        result = SavePicture(request);
    }
    EXPECT_TRUE(result.Error.startsWith(QStringLiteral("Cannot save there.png: ")))
        << result.Error.toStdString();
    EXPECT_EQ(ReadAll(target), "someone's file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("there.png")});
}

TEST(SavePicture, KeepsANameThatIsNoUtf8)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The lone byte e9 followed by a full stop is not valid UTF-8, so the name has to be built
    // from bytes.
    const QString target = PathFromBytes(dir.path().toUtf8() + "/caf\xe9.png");
    ASSERT_FALSE(NameableByQt(target));
    const SaveResult result = SavePicture(PngRequest(target));
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    EXPECT_FALSE(test::ReadRawFile(PathBytes(target)).isEmpty());
    // Removed by its bytes, since the clean-up of the temporary folder cannot be relied on for a
    // name Qt cannot express.
    EXPECT_EQ(::unlink(PathBytes(target).constData()), 0);
}

TEST(SaveNames, ProposeTheSameKindOrPng)
{
    // A writable suffix is kept with its capitals; the others here are replaced by png. Only the
    // last suffix counts, so a.b.heic becomes a.b.png, and a name without one gains .png.
    const struct {
        const char *Source;
        const char *Proposed;
    } cases[] = {
        {"/p/photo.jpg", "photo.jpg"}, {"/p/photo.JPEG", "photo.JPEG"}, {"/p/scan.png", "scan.png"},
        {"/p/anim.gif", "anim.png"},   {"/p/photo.avif", "photo.png"},  {"/p/noext", "noext.png"},
        {"/p/a.b.heic", "a.b.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProposedSaveName(QString::fromUtf8(c.Source)), QString::fromUtf8(c.Proposed)) << c.Source;
    EXPECT_EQ(WritableFormatOf(QStringLiteral("x.JPG")), QByteArray("jpeg"));
    EXPECT_EQ(WritableFormatOf(QStringLiteral("x.png")), QByteArray("png"));
    EXPECT_EQ(WritableFormatOf(QStringLiteral("x.gif")), std::nullopt);
    EXPECT_EQ(WritableFormatOf(QStringLiteral("x")), std::nullopt);
}

} // namespace
} // namespace orrelin
