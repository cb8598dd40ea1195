// SPDX-License-Identifier: MIT
#include "HostilePictures.h"
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/Picture.h"
#include "picture/PictureLoad.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::PictureOutcome;

test::HostilePicture Find(const char *name)
{
    for (const test::HostilePicture &c : test::HostilePictures()) {
        if (QByteArrayView(c.Name) == QByteArrayView(name))
            return c;
    }
    return {};
}

// Each file gives the picture or the empty picture, at once, and never holds more memory than
// loading promises to accept.
TEST(HostilePictureTest, LoadsOrGivesTheEmptyPictureWithinTheMemoryBound)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const test::HostilePicture &c : test::HostilePictures()) {
        SCOPED_TRACE(c.Name);
        const QString path = c.Write(folder.path());
        const qint64 peakBefore = test::PeakResidentMB();
        const QImage picture = LoadPicture(path);
        EXPECT_LE(test::PeakResidentMB() - peakBefore, PictureAllocationLimitMB());

        switch (c.Outcome) {
        case PictureOutcome::Shows:
            ASSERT_EQ(picture.size(), c.Size);
            EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
            break;
        case PictureOutcome::Empty:
            EXPECT_TRUE(picture.isNull());
            EXPECT_EQ(picture.size(), QSize(0, 0));
            break;
        case PictureOutcome::ShowsOrEmpty:
            if (!picture.isNull()) {
                EXPECT_EQ(picture.size(), c.Size);
            }
            break;
        }
    }
}

// A tiny JPEG declaring a huge picture is refused as damaged from its header, on the reduced
// first decode too, without the memory its pixels would take.
TEST(HostilePictureTest, ATinyJpegDeclaringAHugePictureIsDamaged)
{
    const QTemporaryDir folder;
    for (const char *name : {"jpeg declaring 56000 x 7800", "progressive jpeg declaring 49000 x 27000",
                             "progressive jpeg declaring 20000 x 15000"}) {
        SCOPED_TRACE(name);
        const QString path = Find(name).Write(folder.path());
        const qint64 peakBefore = test::PeakResidentMB();
        EXPECT_EQ(ReadPictureFacts(path).Failure, PictureFailure::Damaged);
        const DecodedPicture full = DecodePicture(path);
        EXPECT_EQ(full.Failure, PictureFailure::Damaged);
        EXPECT_TRUE(full.Picture.isNull());
        EXPECT_EQ(DecodePicture(path, QSize(1920, 1080)).Failure, PictureFailure::Damaged);
        const PicturePreview first = DecodeFirst(path, [](QSize) { return QSize(1920, 1080); });
        EXPECT_EQ(first.Failure, OpenFailure::Damaged);
        EXPECT_TRUE(first.Picture.isNull());
        EXPECT_LT(test::PeakResidentMB() - peakBefore, 50);
    }
    EXPECT_EQ(PictureFailureText(PictureFailure::Damaged), u"damaged file");
}

// A whole JPEG at the smallest it can be, one flat colour, still holds enough for its blocks.
TEST(HostilePictureTest, AFlatJpegIsNotTakenForDamaged)
{
    const QTemporaryDir folder;
    QImage flat(4000, 3000, QImage::Format_RGB32);
    flat.fill(Qt::black);
    const QString path =
        test::WriteFile(folder.filePath(QStringLiteral("flat.jpg")), test::Encoded(flat, "jpg", 1));
    const DecodedPicture decoded = DecodePicture(path);
    EXPECT_EQ(decoded.Failure, PictureFailure::None);
    EXPECT_EQ(decoded.Picture.size(), QSize(4000, 3000));
}

// Qt 6.4 reads these with striped colour and alpha; the transparent colour must be clear and
// every other pixel opaque in its own colour.
TEST(HostilePictureTest, A16BitPngWithATransparentColourShowsItsAlpha)
{
    const QTemporaryDir folder;
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "rgb");
        const QColor colour = grey ? QColor(90, 90, 90) : QColor(20, 40, 220);
        const QString path =
            test::WriteFile(folder.filePath(grey ? QStringLiteral("grey.png") : QStringLiteral("rgb.png")),
                            test::Png16WithTransparentColour(grey, colour));
        const QImage picture = LoadPicture(path);
        ASSERT_EQ(picture.size(), QSize(8, 4));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (x < 4) {
                    EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y;
                } else {
                    EXPECT_EQ(qAlpha(pixel), 255) << x << "," << y;
                    EXPECT_EQ(picture.pixelColor(x, y), colour) << x << "," << y;
                }
            }
        }
    }
}

TEST(HostilePictureTest, ShowsWhatTheFileHolds)
{
    const QTemporaryDir folder;
    // An animation shows its first frame; 16 bits a channel come down to 8.
    const QImage animated = LoadPicture(Find("animated gif").Write(folder.path()));
    ASSERT_FALSE(animated.isNull());
    EXPECT_EQ(animated.pixelColor(20, 15), QColor(255, 0, 0));
    const QImage deep = LoadPicture(Find("16-bit png").Write(folder.path()));
    ASSERT_FALSE(deep.isNull());
    EXPECT_EQ(deep.pixelColor(5, 5), QColor(10, 200, 30));
}

} // namespace
} // namespace orrelin
