// SPDX-License-Identifier: MIT
#include "picture/Animation.h"

#include "ApngWriter.h"
#include "TestSupport.h"
#include "picture/Picture.h"
#include "platform/Paths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::ApngFrame;

// Checks how animated GIF, WebP and PNG files are read frame by frame and then played in time. The
// reading tests open a file with OpenAnimation and pull frames with Next until it gives none,
// after which Rewind starts over. The playing tests construct an Animation and wait on its
// signals, which needs the event loop that QSignalSpy::wait runs. The sample animations cycle
// through red, green and blue, so the centre pixel tells which frame is showing.
QString Fixture(const char *name)
{
    return QStringLiteral(ORRELIN_SOURCE_DIR "/tests/data/animation/") + QString::fromLatin1(name);
}

QImage Filled(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Red, green and blue frames of 16 x 12, as the fixtures drawn with ImageMagick have them.
QString WriteColourCycle(const QString &path, quint32 plays)
{
    // The frames state no delay, dispose or blend, so they take ApngFrame's defaults; the reading
    // test expects 100 ms for each.
    std::vector<ApngFrame> frames;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        frames.push_back({Filled({16, 12}, colour), {0, 0}});
    return test::WriteApng(path, {16, 12}, frames, plays);
}

// A copy of source in dir named in Latin-1, "café.suffix", whose bytes are no UTF-8.
QString Latin1Copy(const QTemporaryDir &dir, const QString &source, const char *suffix)
{
    // The byte E9 would open a three-byte sequence in UTF-8, but a plain dot follows it, which
    // makes the name invalid there. An empty string comes back when the file cannot be written.
    const QByteArray name = QByteArray("caf\xE9.") + suffix;
    return test::WriteRawFile(dir.path(), name, test::ReadAll(source)).isEmpty()
               ? QString()
               : dir.path() + u'/' + PathFromBytes(name);
}

// Reads the stored value, which for a premultiplied image equals the plain colour only where the
// pixel is opaque, as it is in the colour cycles.
QRgb Centre(const QImage &frame)
{
    return frame.pixel(frame.width() / 2, frame.height() / 2);
}

TEST(AnimationTest, ShownDelayFollowsTheBrowsers)
{
    // Delays up to 10 ms, including zero and negative ones, become 100 ms; from 11 ms on they are
    // kept as declared.
    const std::pair<int, int> cases[] = {{-1, 100}, {0, 100}, {10, 100}, {11, 11}, {40, 40}, {5000, 5000}};
    for (const auto &[declared, shown] : cases)
        EXPECT_EQ(ShownDelayMs(declared), shown) << declared;
}

TEST(AnimationTest, EachFormatGivesItsFramesDelaysAndRepeats)
{
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it, while the folder still exists.
    const test::EmptiedAtEnd emptied(dir.path());
    // Repeats counts the plays after the first: 3 plays give 2, one play gives 0, and an endless
    // animation gives -1, which a PNG declares as 0 plays. The order of the rows matters, because
    // the last one copies the cycle.png that an earlier row writes.
    const struct {
        QString Path;
        int Repeats;
    } cases[] = {
        {Fixture("cycle.gif"), -1},
        {Fixture("once.gif"), 0},
        {Fixture("cycle.webp"), -1},
        {Fixture("twice.webp"), 1},
        {WriteColourCycle(dir.filePath(QStringLiteral("cycle.png")), 0), -1},
        {WriteColourCycle(dir.filePath(QStringLiteral("thrice.png")), 3), 2},
        {Latin1Copy(dir, Fixture("cycle.gif"), "gif"), -1},
        {Latin1Copy(dir, dir.filePath(QStringLiteral("cycle.png")), "png"), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const std::unique_ptr<FrameSource> source = OpenAnimation(c.Path);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->Repeats(), c.Repeats);
        // The second pass shows that Rewind brings back the first frame and that nothing from the
        // previous pass stays on the canvas.
        for (int pass = 0; pass < 2; ++pass) {
            for (const QRgb colour : {0xffff0000u, 0xff00ff00u, 0xff0000ffu}) {
                const std::optional<AnimationFrame> frame = source->Next();
                ASSERT_TRUE(frame);
                EXPECT_EQ(frame->Picture.size(), QSize(16, 12));
                EXPECT_EQ(frame->Picture.format(), QImage::Format_ARGB32_Premultiplied);
                EXPECT_EQ(Centre(frame->Picture), colour);
                EXPECT_EQ(frame->DelayMs, 100);
            }
            EXPECT_FALSE(source->Next()) << "after the last frame";
            ASSERT_TRUE(source->Rewind());
        }
    }
}

TEST(AnimationTest, StillAndBrokenPicturesAreNoAnimation)
{
    QTemporaryDir dir;
    const QImage red = Filled({8, 8}, Qt::red);
    red.save(dir.filePath(QStringLiteral("still.png")));
    red.save(dir.filePath(QStringLiteral("still.jpg")));
    const QString oneFrame =
        test::WriteApng(dir.filePath(QStringLiteral("one.png")), {8, 8}, {{red, {0, 0}}}, 0);
    // The second frame reaches past the canvas.
    const QString outside = test::WriteApng(dir.filePath(QStringLiteral("outside.png")), {8, 8},
                                            {{red, {0, 0}}, {Filled({4, 4}, Qt::green), {6, 0}}}, 0);
    // Dropping the last third removes the end of the file, so the final frames cannot all be
    // complete.
    QByteArray cut = test::ReadAll(WriteColourCycle(dir.filePath(QStringLiteral("whole.png")), 0));
    cut.chop(cut.size() / 3);
    const QString truncated = test::WriteFile(dir.filePath(QStringLiteral("cut.png")), cut);
    const QString garbage = test::WriteFile(dir.filePath(QStringLiteral("junk.gif")), "GIF89a\x01");

    // Besides files that are not animated or are damaged, the list includes a path that does not
    // exist and a folder.
    for (const QString &path :
         {dir.filePath(QStringLiteral("still.png")), dir.filePath(QStringLiteral("still.jpg")), oneFrame,
          outside, garbage, dir.filePath(QStringLiteral("missing.gif")), dir.path()})
        EXPECT_FALSE(OpenAnimation(path)) << path.toStdString();

    // A file cut short plays what it still holds and ends there.
    if (const std::unique_ptr<FrameSource> source = OpenAnimation(truncated)) {
        int frames = 0;
        // Opening the cut file may fail or succeed, and both are accepted. The limit of 10 ends
        // the loop if the source never reports an end; fewer than 3 frames must come, since the
        // whole file had 3.
        while (source->Next() && frames < 10)
            ++frames;
        EXPECT_LT(frames, 3);
    }
}

TEST(AnimationTest, AnimatedPngFramesAreComposedByTheirDisposeAndBlend)
{
    QTemporaryDir dir;
    QImage halfBlue = Filled({2, 2}, QColor(0, 0, 255, 128));
    // After picture and offset come the delay as numerator and denominator in seconds, then
    // dispose and blend. A denominator of 0 counts as 100, so 1 / 0 is 10 ms, while 25 / 100 is
    // 250 ms and 1 / 2 is 500 ms.
    const QString path =
        test::WriteApng(dir.filePath(QStringLiteral("composed.png")), {8, 8},
                        {
                            {Filled({8, 8}, Qt::red), {0, 0}, 1, 0, 0, 0},      // 10 ms, kept
                            {Filled({4, 4}, Qt::green), {4, 4}, 25, 100, 1, 0}, // cleared after
                            {halfBlue, {0, 0}, 1, 2, 2, 1},                     // over; then put back
                            {Filled({1, 1}, Qt::white), {7, 0}, 3, 10, 0, 0},   // replaces
                        },
                        0);
    const std::unique_ptr<FrameSource> source = OpenAnimation(path);
    ASSERT_TRUE(source);
    std::vector<AnimationFrame> frames;
    while (std::optional<AnimationFrame> frame = source->Next())
        frames.push_back(*frame);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].DelayMs, 100) << "a tenth of a second for 10 ms";
    EXPECT_EQ(frames[1].DelayMs, 250);
    EXPECT_EQ(frames[2].DelayMs, 500);
    EXPECT_EQ(frames[3].DelayMs, 300);

    // Converted out of the premultiplied format first, so that translucent pixels would compare by
    // their plain channel values.
    const auto at = [&](int frame, int x, int y) {
        return frames[std::size_t(frame)].Picture.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
    };
    EXPECT_EQ(at(1, 5, 5), 0xff00ff00u);
    EXPECT_EQ(at(1, 1, 1), 0xffff0000u);
    EXPECT_EQ(qAlpha(at(2, 5, 5)), 0) << "the green square was cleared";
    // Alpha 128 leaves 127 / 255 of the red below, so about 127 red and 128 blue; the tolerance of
    // 2 allows for rounding.
    EXPECT_NEAR(qRed(at(2, 0, 0)), 127, 2) << "half blue over red";
    EXPECT_NEAR(qBlue(at(2, 0, 0)), 128, 2);
    EXPECT_EQ(at(2, 3, 3), 0xffff0000u);
    EXPECT_EQ(at(3, 0, 0), 0xffff0000u) << "the blue went back to what it covered";
    EXPECT_EQ(at(3, 7, 0), 0xffffffffu);
    // Clearing the green square changed the canvas for good: restoring the blue frame's area does
    // not bring the green or the red beneath it back.
    EXPECT_EQ(qAlpha(at(3, 5, 5)), 0);
}

TEST(AnimationTest, PlaysEachFrameInTurnAndEndsAfterItsLastPlay)
{
    QTemporaryDir dir;
    // Three frames played twice are 6, less the one already on the screen, which leaves 5: green,
    // blue, red, green, blue.
    const struct {
        QString Path;
        int FramesShown; // after the first, which is on the screen before playing starts
    } cases[] = {
        {Fixture("once.gif"), 2},
        {Fixture("twice.webp"), 5},
        {WriteColourCycle(dir.filePath(QStringLiteral("twice.png")), 2), 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        Animation animation(c.Path);
        QSignalSpy shown(&animation, &Animation::FrameShown);
        QSignalSpy finished(&animation, &Animation::Finished);
        // The spies are connected before the event loop runs, so no frame is missed. Six frames of
        // 100 ms take well under the 5 seconds allowed.
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_TRUE(animation.Ended());
        ASSERT_EQ(shown.size(), c.FramesShown);
        // Starts at green because the red frame was up before playing began; red comes round again
        // at index 2.
        const QRgb expected[] = {0xff00ff00u, 0xff0000ffu, 0xffff0000u};
        for (int i = 0; i < c.FramesShown; ++i)
            EXPECT_EQ(Centre(shown.at(i).at(0).value<QImage>()), expected[i % 3]) << i;
    }
}

TEST(AnimationTest, AStillPictureEndsWithoutAFrame)
{
    QTemporaryDir dir;
    const QString still = dir.filePath(QStringLiteral("still.png"));
    Filled({8, 8}, Qt::red).save(still);
    Animation animation(still);
    QSignalSpy shown(&animation, &Animation::FrameShown);
    QSignalSpy finished(&animation, &Animation::Finished);
    // wait sees only signals sent while it runs, so the end has to be reported from the event loop
    // and not from within the constructor.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(shown.size(), 0);
}

TEST(AnimationTest, APausedAnimationHoldsItsFrame)
{
    Animation animation(Fixture("cycle.gif"));
    QSignalSpy shown(&animation, &Animation::FrameShown);
    ASSERT_TRUE(shown.wait(5000));
    animation.SetPaused(true);
    EXPECT_TRUE(animation.Paused());
    // Three frames' time and more: none comes.
    EXPECT_FALSE(shown.wait(500));
    EXPECT_EQ(shown.size(), 1);
    animation.SetPaused(false);
    ASSERT_TRUE(shown.wait(5000));
    // The first signal brought green, so blue has to come next: the pause neither skips a frame
    // nor starts over.
    EXPECT_EQ(Centre(shown.at(1).at(0).value<QImage>()), 0xff0000ffu) << "it goes on where it stopped";
}

} // namespace
} // namespace orrelin
