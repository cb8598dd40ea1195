// SPDX-License-Identifier: MIT
#include "HostilePictures.h"
#include "picture/Picture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::PictureOutcome;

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

TEST(HostilePictureTest, ShowsWhatTheFileHolds)
{
    const QTemporaryDir folder;
    const auto find = [](const char *name) {
        for (const test::HostilePicture &c : test::HostilePictures()) {
            if (QByteArrayView(c.Name) == QByteArrayView(name))
                return c;
        }
        return test::HostilePicture{};
    };
    // An animation shows its first frame; 16 bits a channel come down to 8.
    const QImage animated = LoadPicture(find("animated gif").Write(folder.path()));
    ASSERT_FALSE(animated.isNull());
    EXPECT_EQ(animated.pixelColor(20, 15), QColor(255, 0, 0));
    const QImage deep = LoadPicture(find("16-bit png").Write(folder.path()));
    ASSERT_FALSE(deep.isNull());
    EXPECT_EQ(deep.pixelColor(5, 5), QColor(10, 200, 30));
}

} // namespace
} // namespace orrelin
