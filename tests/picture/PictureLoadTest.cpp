// SPDX-License-Identifier: MIT
#include "picture/PictureLoad.h"

#include "HostilePictures.h"
#include "TestSupport.h"
#include "picture/PictureThreads.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace orrelin {
namespace {

// Checks how a picture is decoded in two steps, a reduced copy first and the full one after it,
// and how far the first step may shrink. The tests start a PictureLoad on a path and let the event
// loop run until its signals arrive. TakeFirst hands over the preview or the reason for failure;
// after that the full decode begins on Continue or on TakeFull. Other cases cover pictures that
// come whole in the first step, unreadable files and loads destroyed while still decoding.
TEST(ReducedDecodeSizeTest, HalvesWhileItStaysAtLeastTheShownSize)
{
    // A side of 6000 with 1500 shown goes to 3000, then 1500, and stops, as 750 would fall below
    // it; with 1501 shown it already stops at 3000. A shown size of zero sets no lower bound, so
    // the limit of an eighth decides: 6000 / 8 = 750. One pixel stays one because of the rounding
    // up.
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
    // Plays the window's part of saying how large a picture of this full size is shown: 800 x 600
    // gives 200 x 150.
    static QSize Quarter(QSize full) { return full / 4; }

    // Waits for the first decode through the event loop, as the window does.
    static PicturePreview First(PictureLoad &load)
    {
        // EXPECT rather than ASSERT, since a failed ASSERT returns without a value and cannot
        // stand in a function that returns one; after a timeout TakeFirst is still called.
        EXPECT_TRUE(QTest::qWaitFor([&] { return load.FirstReady(); }, 20000));
        return load.TakeFirst();
    }
};

TEST_F(PictureLoadTest, AJpegComesReducedFirstThenInFull)
{
    const QString path = test::WritePicture(Path("big.jpg"), {800, 600}, Qt::blue);
    PictureLoad load(path, Quarter);
    // QSignalSpy::wait only notices a signal that arrives while it runs, so this relies on
    // FirstDecoded coming through the event loop and not before.
    QSignalSpy firstDone(&load, &PictureLoad::FirstDecoded);
    QSignalSpy fullDone(&load, &PictureLoad::FullDecoded);
    ASSERT_TRUE(firstDone.wait(20000));
    const PicturePreview first = load.TakeFirst();
    EXPECT_TRUE(first.Reduced);
    EXPECT_EQ(first.Failure, OpenFailure::None);
    EXPECT_EQ(first.Picture.size(), QSize(200, 150));
    EXPECT_EQ(first.FullSize, QSize(800, 600));
    EXPECT_EQ(first.Picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_GT(qBlue(first.Picture.pixel(100, 75)), 240);
    EXPECT_TRUE(load.TakeFirst().Picture.isNull()) << "handed over once";

    load.Continue();
    ASSERT_TRUE(fullDone.wait(20000));
    const PictureWithHalves full = load.TakeFull();
    EXPECT_EQ(full.Picture.size(), QSize(800, 600));
    EXPECT_EQ(full.Picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_GT(qBlue(full.Picture.pixel(400, 300)), 240);
    // Halved on the decoding thread down to the reduced copy's size, which is the shown one.
    ASSERT_EQ(full.Halves.size(), 2U);
    // 800 x 600 halves to 400 x 300 and then to 200 x 150; the smallest copy is last.
    EXPECT_EQ(full.Halves.back().size(), QSize(200, 150));
    EXPECT_TRUE(load.TakeFull().Picture.isNull()) << "handed over once";
    EXPECT_EQ(firstDone.size(), 1);
    EXPECT_EQ(fullDone.size(), 1);
}

TEST_F(PictureLoadTest, TheFullDecodeWaitsUntilItIsLetGoOrTaken)
{
    const QString path = test::WritePicture(Path("big.jpg"), {800, 600});
    {
        PictureLoad load(path, Quarter);
        QSignalSpy fullDone(&load, &PictureLoad::FullDecoded);
        EXPECT_TRUE(First(load).Reduced);
        // Given every chance to run, it does not: nothing has let it begin.
        QCoreApplication::processEvents();
        EXPECT_FALSE(load.FullReady());
        EXPECT_TRUE(fullDone.isEmpty());
        load.Continue();
        EXPECT_TRUE(fullDone.wait(20000));
        EXPECT_TRUE(load.FullReady());
    }
    {
        // Taken before it was let go: decoded there and then, not lost.
        PictureLoad load(path, Quarter);
        EXPECT_TRUE(First(load).Reduced);
        EXPECT_EQ(load.TakeFull().Picture.size(), QSize(800, 600));
    }
}

TEST_F(PictureLoadTest, WhatCannotBeReducedCheaplyComesInFullOnce)
{
    const struct {
        const char *Name;
        QSize Size;
        // Halved copies expected with the picture: 800 x 600 reaches 200 x 150 in two steps, while
        // half of 300 x 220 is 150 x 110, already below the shown size.
        std::size_t Halves;
    } cases[] = {
        {"wide.png", {800, 600}, 2}, // the PNG reader would decode in full and shrink
        {"near.jpg", {300, 220}, 0}, // not twice the shown size
    };
    for (const auto &c : cases) {
        const QString path = test::WritePicture(Path(c.Name), c.Size);
        PictureLoad load(path, [](QSize) { return QSize(200, 150); });
        QSignalSpy fullDone(&load, &PictureLoad::FullDecoded);
        const PicturePreview first = First(load);
        EXPECT_FALSE(first.Reduced) << c.Name;
        EXPECT_EQ(first.Picture.size(), c.Size) << c.Name;
        EXPECT_EQ(first.FullSize, c.Size) << c.Name;
        EXPECT_EQ(first.Halves.size(), c.Halves) << c.Name;
        load.Continue();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fullDone.isEmpty()) << c.Name << ": nothing is left to decode";
        EXPECT_TRUE(load.TakeFull().Picture.isNull()) << c.Name;
    }
}

TEST_F(PictureLoadTest, UnreadableFilesSayWhy)
{
    // A JPEG signature with nothing usable behind it counts as damaged, while the plain text below
    // is no picture whatever its suffix.
    const QString broken = test::WriteFile(Path("broken.jpg"), "\xff\xd8\xff\xe0 not a picture");
    const QString text = test::WriteFile(Path("notes.png"), "just some words, no picture at all");
    const QString locked = test::WritePicture(Path("locked.png"), {10, 10});
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // Tried out instead of assumed, because permission bits do not stop root; the outcome expected
    // of this file follows from it.
    const bool lockHolds = !QFile(locked).open(QIODevice::ReadOnly); // root reads anything
    const QString huge = test::WriteFile(Path("huge.png"), test::ZeroPng(60000, 60000, 8, 0));
    const struct {
        QString Path;
        OpenFailure Failure;
        QSize Declared;
    } cases[] = {
        {broken, OpenFailure::Damaged, {}},
        {text, OpenFailure::NotAPicture, {}},
        {Path("missing.jpg"), OpenFailure::Missing, {}},
        {Dir.path(), OpenFailure::NotAFile, {}},
        {huge, OpenFailure::TooLarge, {60000, 60000}},
        {locked, lockHolds ? OpenFailure::PermissionDenied : OpenFailure::None, {10, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        PictureLoad load(c.Path, Quarter);
        const PicturePreview first = First(load);
        EXPECT_EQ(first.Failure, c.Failure);
        EXPECT_EQ(first.Picture.isNull(), c.Failure != OpenFailure::None);
        if (c.Failure != OpenFailure::None && c.Declared.isValid()) {
            EXPECT_EQ(first.FullSize, c.Declared);
        }
    }
}

TEST_F(PictureLoadTest, ALoadDroppedWhileItDecodesTellsNothing)
{
    // Nothing may reach a load that is gone: no signal, no write into freed state.
    const QString path = test::WritePicture(Path("big.jpg"), {1600, 1200});
    QObject receiver;
    int told = 0;
    for (int i = 0; i < 5; ++i) {
        auto load = std::make_unique<PictureLoad>(path, Quarter);
        QObject::connect(load.get(), &PictureLoad::FirstDecoded, &receiver, [&] { ++told; });
        // Destroyed right after the start, without the event loop having run in between, so a
        // signal sent from a decoding thread could only be delivered later.
        load.reset();
    }
    // One that is kept, to know when the dropped ones have had time to finish.
    PictureLoad kept(path, Quarter);
    QObject::connect(&kept, &PictureLoad::FirstDecoded, &receiver, [&] { ++told; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 20000));
    // The order matters: first the tasks in the pool end, then the events they may have queued are
    // delivered, and only then is the count read. Reading it earlier could miss a late signal from
    // a dropped load.
    OpeningThreads().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace orrelin
