// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "TestSupport.h"
#include "desktop/FileProperties.h"
#include "picture/Picture.h"
#include "picture/PictureAhead.h"
#include "picture/PictureLoad.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using namespace std::chrono_literals;

// The upright picture is wider than high, so a turned one shows by its size too.
const QSize Upright(256, 128);

// Checks that a picture stored turned is reported and shown upright, for the orientations 1 to 8,
// whichever way it is opened. SetUp turns the Upright quadrants into what a camera would store and
// tags the file with the same number. A reader that passes over the tag then shows the colours out
// of place, and from 5 on a size of 128 x 256 too. The tests take that one file through the header
// readers, the direct decode, the two-step load and the decode ahead.
class OrientationTest : public ::testing::TestWithParam<int> {
protected:
    QTemporaryDir Dir;
    QString Path;

    void SetUp() override
    {
        // A fatal failure in SetUp also keeps the test body from running, so no test goes on
        // without its file.
        ASSERT_TRUE(Dir.isValid());
        Path = test::WriteFile(
            Dir.filePath(QStringLiteral("photo-%1.jpg").arg(GetParam())),
            test::JpegWithOrientation(test::StoredFor(test::Quadrants(Upright), GetParam()), GetParam()));
    }
};

TEST_P(OrientationTest, TheHeaderTellsTheUprightSize)
{
    const PictureFacts facts = ReadPictureFacts(Path);
    EXPECT_EQ(facts.Orientation, GetParam());
    EXPECT_EQ(facts.UprightSize, Upright);
    EXPECT_EQ(UprightSize(Path), Upright);
    const FileProperties properties = ReadFileProperties(Path);
    EXPECT_EQ(properties.PictureSize, Upright);
    EXPECT_EQ(properties.Orientation, GetParam());
}

TEST_P(OrientationTest, EveryDecodeShowsThePictureUpright)
{
    const DecodedPicture full = DecodePicture(Path);
    EXPECT_EQ(full.Picture.size(), Upright);
    EXPECT_EQ(test::QuadrantFault(full.Picture), QString());
    EXPECT_EQ(LoadPicture(Path).size(), Upright);

    // Shown at a quarter upright: the decoder is asked for a quarter of the stored picture.
    const DecodedPicture reduced = DecodePicture(Path, Upright / 4);
    // Upright / 4 is 64 x 32. For orientations 5 to 8 the stored picture is 128 x 256, so its
    // quarter is 32 x 64 before it is turned.
    EXPECT_TRUE(reduced.Reduced);
    EXPECT_EQ(reduced.Picture.size(), Upright / 4);
    EXPECT_EQ(reduced.FullSize, Upright);
    EXPECT_EQ(test::QuadrantFault(reduced.Picture), QString());
}

TEST_P(OrientationTest, StartUpShowsTheUprightSizeFromTheFirstCopy)
{
    QSize asked;
    PictureLoad load(Path, [&](QSize full) {
        asked = full;
        return full / 4;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return load.FirstReady(); }, 20000));
    const PicturePreview first = load.TakeFirst();
    EXPECT_EQ(asked, Upright) << "the shown size is worked out from the upright size";
    EXPECT_TRUE(first.Reduced);
    EXPECT_EQ(first.FullSize, Upright);
    EXPECT_EQ(test::QuadrantFault(first.Picture), QString());
    const QImage full = load.TakeFull().Picture;
    EXPECT_EQ(full.size(), Upright);
    EXPECT_EQ(test::QuadrantFault(full), QString());
}

TEST_P(OrientationTest, ANeighbourDecodedAheadIsUpright)
{
    // The picture takes 256 x 128 x 4 = 131072 bytes, well within the bound of 16777216. The zero
    // delay lets a file written a moment ago count as settled.
    PictureAhead ahead(1 << 24, 0ns);
    ahead.Want({Path});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ahead.IsIdle(); }, 20000));
    const std::optional<PictureWithHalves> picture = ahead.Take(Path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Picture.size(), Upright);
    EXPECT_EQ(test::QuadrantFault(picture->Picture), QString());
}

// Range leaves out its end, so the parameter runs from 1 to 8.
INSTANTIATE_TEST_SUITE_P(EveryExifOrientation, OrientationTest, ::testing::Range(1, 9));

} // namespace
} // namespace orrelin
