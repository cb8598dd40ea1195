// SPDX-License-Identifier: MIT
#include "picture/PictureLoad.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace orrelin {
namespace {

TEST(ReducedDecodeSizeTest, HalvesWhileItStaysAtLeastTheShownSize)
{
    const struct {
        QSize Full, Shown, Expected;
    } cases[] = {
        {{6000, 4000}, {1500, 1000}, {1500, 1000}},
        {{6000, 4000}, {1501, 1000}, {3000, 2000}}, // one pixel more: one halving fewer
        {{6001, 4001}, {1500, 1000}, {1501, 1001}}, // odd sides round up, as the decoder does
        {{6000, 4000}, {375, 250}, {750, 500}},     // never more than an eighth
        {{6000, 4000}, {6000, 4000}, {6000, 4000}},
        {{6000, 4000}, {0, 0}, {750, 500}},
        {{1, 1}, {0, 0}, {1, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReducedDecodeSize(c.Full, c.Shown), c.Expected) << c.Full.width() << "x" << c.Full.height();
}

class PictureLoadTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path(const char *name) const { return Dir.filePath(QString::fromUtf8(name)); }
    static QSize Quarter(QSize full) { return full / 4; }
};

TEST_F(PictureLoadTest, AJpegComesReducedFirstThenInFull)
{
    const QString path = test::WritePicture(Path("big.jpg"), {800, 600}, Qt::blue);
    std::atomic<int> ready = 0;
    {
        PictureLoad load(path, Quarter, [&] { ++ready; });
        const PictureLoad::Preview first = load.First();
        EXPECT_TRUE(first.Reduced);
        EXPECT_EQ(first.Picture.size(), QSize(200, 150));
        EXPECT_EQ(first.FullSize, QSize(800, 600));
        EXPECT_EQ(first.Picture.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_GT(qBlue(first.Picture.pixel(100, 75)), 240);
        const QImage full = load.Full();
        EXPECT_EQ(full.size(), QSize(800, 600));
        EXPECT_EQ(full.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(load.Full().isNull()) << "handed over once";
    }
    EXPECT_EQ(ready, 1);
}

TEST_F(PictureLoadTest, TheFullDecodeWaitsUntilItIsLetGo)
{
    const QString path = test::WritePicture(Path("big.jpg"), {800, 600});
    std::atomic<int> ready = 0;
    PictureLoad load(path, Quarter, [&] { ++ready; });
    EXPECT_TRUE(load.First().Reduced);
    QThread::msleep(50);
    EXPECT_EQ(ready, 0);
    load.Continue();
    for (int i = 0; i < 2000 && ready == 0; ++i)
        QThread::msleep(5);
    EXPECT_EQ(ready, 1);
}

TEST_F(PictureLoadTest, WhatCannotBeReducedCheaplyComesInFullOnce)
{
    const struct {
        const char *Name;
        QSize Size;
    } cases[] = {
        {"wide.png", {800, 600}}, // the PNG reader would decode in full and shrink
        {"near.jpg", {300, 220}}, // not twice the shown size
    };
    for (const auto &c : cases) {
        const QString path = test::WritePicture(Path(c.Name), c.Size);
        std::atomic<int> ready = 0;
        {
            PictureLoad load(
                path, [](QSize) { return QSize(200, 150); }, [&] { ++ready; });
            const PictureLoad::Preview first = load.First();
            EXPECT_FALSE(first.Reduced) << c.Name;
            EXPECT_EQ(first.Picture.size(), c.Size) << c.Name;
            EXPECT_EQ(first.FullSize, c.Size) << c.Name;
        }
        EXPECT_EQ(ready, 0) << c.Name << ": nothing is left to fetch";
    }
}

TEST_F(PictureLoadTest, UnreadableFilesGiveTheEmptyPicture)
{
    const QString broken = test::WriteFile(Path("broken.jpg"), "\xff\xd8\xff\xe0 not a picture");
    for (const QString &path : {broken, Path("missing.jpg"), Dir.path()}) {
        PictureLoad load(path, Quarter);
        const PictureLoad::Preview first = load.First();
        EXPECT_TRUE(first.Picture.isNull()) << qPrintable(path);
        EXPECT_EQ(first.FullSize, QSize(0, 0)) << qPrintable(path);
        EXPECT_TRUE(load.Full().isNull()) << qPrintable(path);
    }
}

TEST_F(PictureLoadTest, DroppingALoadUnderWayIsSafe)
{
    const QString path = test::WritePicture(Path("big.jpg"), {1600, 1200});
    for (int i = 0; i < 5; ++i)
        PictureLoad load(path, Quarter);
    SUCCEED();
}

} // namespace
} // namespace orrelin
