// SPDX-License-Identifier: MIT
#include "picture/PictureAhead.h"

#include "HostilePictures.h"
#include "TestSupport.h"
#include "picture/Picture.h"
#include "picture/PictureThreads.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orrelin {
namespace {

using namespace std::chrono_literals;

class PictureAheadTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;

    QString Picture(const char *name, QSize size, QColor colour = Qt::red)
    {
        return test::WritePicture(Dir.filePath(QString::fromUtf8(name)), size, colour);
    }

    // Waits, through the event loop, until ahead has nothing left to decode.
    static bool WaitUntilIdle(const PictureAhead &ahead)
    {
        return QTest::qWaitFor([&] { return ahead.IsIdle(); }, 20000);
    }

    // A clock that makes every file look long settled.
    static std::int64_t FarFuture() { return SystemWallClock() + std::int64_t(3600) * 1'000'000'000; }
};

TEST_F(PictureAheadTest, HandsOutWhatItDecodedOnceEach)
{
    const QString a = Picture("a.png", {10, 8}, Qt::blue);
    const QString b = Picture("b.jpg", {20, 16});
    PictureAhead ahead(1 << 20, 0ns);
    QSignalSpy idle(&ahead, &PictureAhead::Idle);
    ahead.Want({a, b});
    ASSERT_TRUE(idle.wait(20000));
    EXPECT_EQ(idle.size(), 1);
    const std::optional<PictureWithHalves> first = ahead.Take(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Picture.size(), QSize(10, 8));
    EXPECT_EQ(first->Picture.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(first->Picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(first->Halves.empty()) << "no shown size, no halves";
    EXPECT_FALSE(ahead.Take(a)); // handed over: the shown picture is the caller's now
    EXPECT_EQ(ahead.Take(b)->Picture.size(), QSize(20, 16));
    EXPECT_EQ(ahead.Decodes(), 2); // taking does not start it again
}

TEST_F(PictureAheadTest, PicturesComeWithTheirHalvesDownToTheShownSizeWithinTheBound)
{
    const QString path = Picture("large.png", {400, 300}, Qt::red);
    // 480 000 bytes and its halves 120 000 + 30 000: in a bound of 500 000 the picture alone
    // would fit, with its halves it does not.
    const auto shown = [](QSize) { return QSize(100, 75); };
    for (const qint64 bound : {qint64(650'000), qint64(500'000)}) {
        PictureAhead ahead(bound, 0ns);
        ahead.Want({path}, shown);
        ASSERT_TRUE(WaitUntilIdle(ahead));
        const std::optional<PictureWithHalves> taken = ahead.Take(path);
        ASSERT_EQ(taken.has_value(), bound == 650'000) << bound;
        if (!taken)
            continue;
        ASSERT_EQ(taken->Halves.size(), 2U);
        EXPECT_EQ(taken->Halves[0].size(), QSize(200, 150));
        EXPECT_EQ(taken->Halves[1].size(), QSize(100, 75));
        EXPECT_EQ(taken->Halves[1].pixelColor(50, 40), QColor(Qt::red));
    }
}

TEST_F(PictureAheadTest, TakingNeverWaitsForADecodeUnderWay)
{
    const QString slow =
        test::WriteFile(Dir.filePath(QStringLiteral("slow.png")), test::ZeroPng(6000, 6000, 8));
    PictureAhead ahead(qint64(1) << 30, 0ns);
    ahead.Want({slow});
    ASSERT_FALSE(ahead.IsIdle());
    // Not decoded yet: none, at once; and no longer wanted, so not kept when it ends.
    EXPECT_FALSE(ahead.Take(slow));
    ASSERT_TRUE(WaitUntilIdle(ahead));
    EXPECT_FALSE(ahead.Take(slow));
}

TEST_F(PictureAheadTest, AFileChangedAfterItsDecodeIsNotHandedOut)
{
    struct Case {
        const char *Name;
        std::function<void(const QString &)> Change;
    };
    const Case cases[] = {
        {"unchanged", {}},
        {"rewritten",
         [](const QString &path) {
             test::WritePicture(path, {10, 8}, Qt::green);
         }},
        {"replaced",
         [](const QString &path) {
             test::WritePicture(path + QStringLiteral(".new.png"), {10, 8}, Qt::green);
             QFile::remove(path);
             QFile::rename(path + QStringLiteral(".new.png"), path);
         }},
        {"removed", [](const QString &path) { QFile::remove(path); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Picture("changing.png", {10, 8});
        // Fresh files, trusted by a clock an hour ahead: only the stamp check can refuse them.
        PictureAhead ahead(1 << 20, SettleTime, FarFuture);
        ahead.Want({path});
        ASSERT_TRUE(WaitUntilIdle(ahead));
        if (c.Change) {
            ASSERT_TRUE(test::WaitForLaterFileTime(path));
            c.Change(path);
        }
        EXPECT_EQ(ahead.Take(path).has_value(), !c.Change);
    }
}

TEST_F(PictureAheadTest, AFileTouchedJustBeforeItsDecodeIsNotTrusted)
{
    const QString path = Picture("fresh.png", {10, 8});
    const struct {
        const char *Name;
        WallClock Clock;
        bool Trusted;
    } cases[] = {
        {"now", SystemWallClock, false},
        {"an hour on", FarFuture, true},
    };
    for (const auto &c : cases) {
        PictureAhead ahead(1 << 20, SettleTime, c.Clock);
        ahead.Want({path});
        ASSERT_TRUE(WaitUntilIdle(ahead)) << c.Name;
        EXPECT_EQ(ahead.Decodes(), 1) << c.Name;
        EXPECT_EQ(ahead.Take(path).has_value(), c.Trusted) << c.Name;
    }
}

TEST_F(PictureAheadTest, KeepsWithinItsBoundAndFreesWhatIsNoLongerWanted)
{
    const QString small = Picture("small.png", {10, 10});   // 400 bytes
    const QString large = Picture("large.png", {100, 100}); // 40000 bytes
    const QString second = Picture("second.png", {10, 10});
    PictureAhead ahead(1000, 0ns);
    ahead.Want({small, large, second});
    ASSERT_TRUE(WaitUntilIdle(ahead));
    EXPECT_EQ(ahead.Decodes(), 2); // the large one is not even decoded
    EXPECT_FALSE(ahead.Take(large));

    // Wanting others frees small: third fits only because it went.
    const QString third = Picture("third.png", {12, 12}); // 576 bytes
    ahead.Want({second, third});
    ASSERT_TRUE(WaitUntilIdle(ahead));
    EXPECT_EQ(ahead.Decodes(), 3);
    EXPECT_FALSE(ahead.Take(small));
    EXPECT_TRUE(ahead.Take(second));
    EXPECT_TRUE(ahead.Take(third));
}

TEST_F(PictureAheadTest, BrokenAndMissingFilesGiveNothing)
{
    // Its header reads well, so it is taken for a picture that fits; only the decode fails.
    const QString broken =
        test::WriteFile(Dir.filePath(QStringLiteral("broken.png")), test::DamagedPng({64, 48}));
    ASSERT_EQ(ReadPictureFacts(broken).Failure, PictureFailure::None);
    const QString headerOnly =
        test::WriteFile(Dir.filePath(QStringLiteral("header.png")), "\x89PNG\r\n\x1a\nnot really");
    const QString missing = Dir.filePath(QStringLiteral("missing.png"));
    const QString good = Picture("good.png", {4, 4});
    PictureAhead ahead(1 << 20, 0ns);
    ahead.Want({broken, headerOnly, missing, good});
    ASSERT_TRUE(WaitUntilIdle(ahead));
    EXPECT_FALSE(ahead.Take(broken)) << "a failed decode is no picture to hand out";
    EXPECT_FALSE(ahead.Take(headerOnly));
    EXPECT_FALSE(ahead.Take(missing));
    EXPECT_TRUE(ahead.Take(good));
}

TEST_F(PictureAheadTest, WorkNoLongerWantedIsNotBegun)
{
    QStringList paths;
    for (int i = 0; i < 20; ++i)
        paths.append(Picture(QByteArray::number(i).append(".png").constData(), {300, 300}));
    PictureAhead ahead(1 << 30, 0ns);
    ahead.Want(paths);
    ahead.Want({});
    ASSERT_TRUE(WaitUntilIdle(ahead));
    EXPECT_LE(ahead.Decodes(), 1) << "at most the decode already under way";
    // Destroyed with a decode under way: neither hangs nor touches freed state.
    auto going = std::make_unique<PictureAhead>(1 << 30, 0ns);
    going->Want(paths);
    going.reset();
    AheadThreads().waitForDone();
}

} // namespace
} // namespace orrelin
