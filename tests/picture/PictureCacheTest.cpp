// SPDX-License-Identifier: MIT
#include "picture/PictureCache.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace orrelin {
namespace {

using namespace std::chrono_literals;

// Checks when a picture cache may answer from memory and when it must read the file again. The
// tests write small one-colour pictures, load them through PictureCache and judge by the decode
// count, the image key and the pixel colour which of the two happened. Age sets file times by
// hand, so that two versions of a file differ in time however quickly the test runs. A zero trust
// delay makes fresh files count as settled; one test keeps the default delay to see the opposite.
class PictureCacheTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("strip.png"));

    // Gives path a modification time seconds in the past, distinct for each call.
    void Age(const QString &path)
    {
        // The count is shared by the calls of all tests and falls by one each time: 1000 seconds
        // ago, then 999. A later call therefore gives a later time, even within the same second of
        // the clock.
        static int seconds = 1000;
        const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
        --seconds;
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
};

TEST_F(PictureCacheTest, AnUnchangedFileIsDecodedOnce)
{
    test::WritePicture(Path, QSize(4, 3), Qt::red);
    PictureCache cache(1 << 20, 0ns);
    const QImage first = cache.Load(Path);
    const QImage second = cache.Load(Path);
    EXPECT_EQ(cache.Decodes(), 1);
    // Copies of a QImage that share their pixels have the same key, so this shows that the second
    // load handed out the kept picture.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(second.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(PictureCacheTest, EveryChangeOnDiskIsSeenAtTheNextLoad)
{
    struct Case {
        const char *Name;
        std::function<void(const QString &)> Change;
        // qRgb sets alpha to 255, so no colour made with it can be mistaken for the 0.
        QRgb Expected; // 0: the empty picture
    };
    const Case cases[] = {
        {"rewritten in place, same size",
         [](const QString &path) { test::WritePicture(path, QSize(4, 3), Qt::green); }, qRgb(0, 255, 0)},
        {"replaced by another file",
         [](const QString &path) {
             test::WritePicture(path + QStringLiteral(".new.png"), QSize(4, 3), Qt::blue);
             // QFile::rename does not overwrite an existing file, so the old one has to go first.
             QFile::remove(path);
             QFile::rename(path + QStringLiteral(".new.png"), path);
         },
         qRgb(0, 0, 255)},
        {"removed", [](const QString &path) { QFile::remove(path); }, 0},
        {"spoilt", [](const QString &path) { test::WriteFile(path, "no picture"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        test::WritePicture(Path, QSize(4, 3), Qt::red);
        Age(Path);
        // A cache of its own for each case, so nothing kept for the case before can answer here.
        PictureCache cache(1 << 20, 0ns);
        ASSERT_EQ(cache.Load(Path).pixel(0, 0), qRgb(255, 0, 0));
        c.Change(Path);
        // The removed case leaves no file, and utimensat would fail on the missing path.
        if (QFile::exists(Path))
            Age(Path);
        const QImage now = cache.Load(Path);
        if (c.Expected == 0)
            EXPECT_TRUE(now.isNull());
        else
            EXPECT_EQ(now.pixel(0, 0), c.Expected);
    }
}

TEST_F(PictureCacheTest, AMissingFileAppearsOnceWritten)
{
    PictureCache cache(1 << 20, 0ns);
    const QString path = Dir.filePath(QStringLiteral("sub/Top.PNG"));
    QDir(Dir.path()).mkdir(QStringLiteral("sub"));
    // The directory gets an old time, so writing top.png into it later is sure to change that
    // time.
    Age(Dir.filePath(QStringLiteral("sub")));
    EXPECT_TRUE(cache.Load(path).isNull());
    EXPECT_TRUE(cache.Load(path).isNull());
    // Found without regard to case, as the skin's names are.
    test::WritePicture(Dir.filePath(QStringLiteral("sub/top.png")), QSize(2, 2), Qt::blue);
    EXPECT_EQ(cache.Load(path).pixel(1, 1), qRgb(0, 0, 255));
}

TEST_F(PictureCacheTest, AFileTouchedJustNowIsNotTrusted)
{
    // Two writes of the same size within one tick of the file system's clock leave the same
    // stamp: only reading such a file again catches the second.
    PictureCache cache; // the default trust delay
    test::WritePicture(Path, QSize(4, 3), Qt::red);
    ASSERT_EQ(cache.Load(Path).pixel(0, 0), qRgb(255, 0, 0));
    // Age is not called between the writes: a time in the past would make the file look settled.
    test::WritePicture(Path, QSize(4, 3), Qt::green);
    EXPECT_EQ(cache.Load(Path).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(cache.Decodes(), 2);
}

TEST_F(PictureCacheTest, KeepsNoMoreThanItsBound)
{
    PictureCache cache(100, 0ns); // less than one 4 x 3 picture of 48 bytes twice over
    test::WritePicture(Path, QSize(4, 3), Qt::red);
    const QString other = test::WritePicture(Dir.filePath(QStringLiteral("b.png")), QSize(4, 3), Qt::blue);
    const QString big = test::WritePicture(Dir.filePath(QStringLiteral("c.png")), QSize(10, 10), Qt::blue);
    for (const QString &path : {Path, other, big})
        Age(path);
    (void)cache.Load(Path);
    (void)cache.Load(other);
    (void)cache.Load(Path);
    // Two pictures of 4 x 3 x 4 = 48 bytes make 96, within the bound of 100, so the third load
    // decodes nothing.
    EXPECT_EQ(cache.Decodes(), 2); // both fit
    (void)cache.Load(big);
    (void)cache.Load(big);
    // The big picture takes 10 x 10 x 4 = 400 bytes, so both of its loads decode: 2 + 2 = 4.
    EXPECT_EQ(cache.Decodes(), 4); // too large to keep
    EXPECT_EQ(cache.Load(big).size(), QSize(10, 10));
}

} // namespace
} // namespace orrelin
