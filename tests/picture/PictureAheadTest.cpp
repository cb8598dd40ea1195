// SPDX-License-Identifier: MIT
#include "picture/PictureAhead.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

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

    // Waits until ahead has finished count decodes; a bound, not a measurement.
    static bool WaitForDecodes(const PictureAhead &ahead, int count)
    {
        for (int i = 0; i < 2000 && ahead.Decodes() < count; ++i)
            QThread::msleep(5);
        return ahead.Decodes() >= count;
    }
};

TEST_F(PictureAheadTest, HandsOutWhatItDecodedOnceEach)
{
    const QString a = Picture("a.png", {10, 8}, Qt::blue);
    const QString b = Picture("b.jpg", {20, 16});
    PictureAhead ahead(1 << 20, 0ns);
    ahead.Want({a, b});
    ASSERT_TRUE(WaitForDecodes(ahead, 2));
    const std::optional<QImage> first = ahead.Take(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(10, 8));
    EXPECT_EQ(first->pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(first->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(ahead.Take(a)); // handed over: the shown picture is the caller's now
    EXPECT_EQ(ahead.Take(b)->size(), QSize(20, 16));
    EXPECT_EQ(ahead.Decodes(), 2); // taking does not start it again
}

TEST_F(PictureAheadTest, AFileChangedAfterItsDecodeIsNotHandedOut)
{
    struct Case {
        const char *Name;
        std::function<void(const QString &)> Change;
    };
    const Case cases[] = {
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
        PictureAhead ahead(1 << 20, 0ns);
        ahead.Want({path});
        ASSERT_TRUE(WaitForDecodes(ahead, 1));
        // Change times tick coarsely; make sure the change lands in a later tick.
        QThread::msleep(20);
        c.Change(path);
        EXPECT_FALSE(ahead.Take(path));
    }
}

TEST_F(PictureAheadTest, AFileTouchedJustBeforeItsDecodeIsNotTrusted)
{
    const QString path = Picture("fresh.png", {10, 8});
    PictureAhead ahead; // the default settle time
    ahead.Want({path});
    ASSERT_TRUE(WaitForDecodes(ahead, 1));
    EXPECT_FALSE(ahead.Take(path));
}

TEST_F(PictureAheadTest, KeepsWithinItsBoundAndFreesWhatIsNoLongerWanted)
{
    const QString small = Picture("small.png", {10, 10});   // 400 bytes
    const QString large = Picture("large.png", {100, 100}); // 40000 bytes
    const QString second = Picture("second.png", {10, 10});
    PictureAhead ahead(1000, 0ns);
    ahead.Want({small, large, second});
    ASSERT_TRUE(WaitForDecodes(ahead, 2));
    QThread::msleep(50);
    EXPECT_EQ(ahead.Decodes(), 2); // the large one is not even decoded
    EXPECT_FALSE(ahead.Take(large));

    // Wanting others frees small: third fits only because it went.
    const QString third = Picture("third.png", {12, 12}); // 576 bytes
    ahead.Want({second, third});
    ASSERT_TRUE(WaitForDecodes(ahead, 3));
    EXPECT_FALSE(ahead.Take(small));
    EXPECT_TRUE(ahead.Take(second));
    EXPECT_TRUE(ahead.Take(third));
}

TEST_F(PictureAheadTest, BrokenAndMissingFilesGiveWhatLoadingGives)
{
    const QString broken =
        test::WriteFile(Dir.filePath(QStringLiteral("broken.png")), "\x89PNG\r\n\x1a\nnot really");
    const QString missing = Dir.filePath(QStringLiteral("missing.png"));
    PictureAhead ahead(1 << 20, 0ns);
    ahead.Want({broken, missing});
    const QString good = Picture("good.png", {4, 4});
    ahead.Want({broken, missing, good});
    ASSERT_TRUE(WaitForDecodes(ahead, 1));
    const std::optional<QImage> fromBroken = ahead.Take(broken);
    EXPECT_TRUE(!fromBroken || fromBroken->isNull());
    EXPECT_FALSE(ahead.Take(missing));
}

TEST_F(PictureAheadTest, StopsPromptlyWithWorkLeft)
{
    QStringList paths;
    for (int i = 0; i < 20; ++i)
        paths.append(Picture(QByteArray::number(i).append(".png").constData(), {300, 300}));
    {
        PictureAhead ahead(1 << 30, 0ns);
        ahead.Want(paths);
    } // must neither hang nor touch freed state
    SUCCEED();
}

} // namespace
} // namespace orrelin
