// SPDX-License-Identifier: MIT
#include "picture/Viewing.h"

#include "PictureFixtures.h"
#include "TestSupport.h"
#include "picture/PictureAhead.h"
#include "platform/Paths.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrelin {
namespace {

using namespace std::chrono_literals;

// Counts the opens of one file by any code in this process, as the kernel reports them.
class OpenCount {
public:
    // The descriptor is non-blocking so that the counting loop can empty the queue and return; a
    // blocking read would hang the test once no event was left.
    explicit OpenCount(const QString &path) : Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // An inotify watch holds to the file itself rather than to its name, so the file must
        // exist by now, and another file later renamed over the path would not be counted.
        Watching = Fd >= 0 && inotify_add_watch(Fd, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    // Closing the descriptor drops its watch with it, so nothing else has to be undone.
    ~OpenCount()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    // A copy would share the descriptor, and the second destructor would then close a number that
    // may by then belong to another file.
    OpenCount(const OpenCount &) = delete;
    OpenCount &operator=(const OpenCount &) = delete;

    // Tests assert this before they trust a count: with no watch the count stays at 0, which would
    // look like a file that was never opened.
    bool Watching = false;

    // The opens so far; the kernel queues each as it happens, so a decode that has ended has
    // told all of its own.
    int operator()()
    {
        // The buffer is aligned because the records in it are read in place as structs. A watch on
        // a plain file sends no name, so a record is 16 bytes and one read can take up to 256 of
        // them.
        alignas(inotify_event) char buffer[4096];
        // One read may bring several records. When the queue is empty the read returns -1, which
        // ends the outer loop, as it also does when the descriptor was never opened.
        for (ssize_t bytes; (bytes = ::read(Fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < bytes;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // The kernel also sends events nobody asked for, such as IN_IGNORED when the
                // watched file is deleted, so the mask is tested before counting.
                if (event->mask & IN_OPEN)
                    ++Seen;
                // A record is its fixed part plus len bytes of name, so both are skipped to reach
                // the next one.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return Seen;
    }

private:
    // Negative when inotify could not be started, which the constructor and destructor both check
    // for.
    int Fd;
    // Kept from one call to the next, since reading an event takes it off the queue. A caller
    // therefore sees a running total, not the opens since it last asked.
    int Seen = 0;
};

// What a window would hold: the picture it was told to show.
struct Screen {
    QString Path;
    QImage Picture;
    // The size the picture is laid out at, which may differ from that of Picture: a reduced copy
    // of 200x150 comes with 800x600 here.
    QSize Size;
    // Counts Show alone. Reloads have a counter of their own, so that a test can tell a picture
    // shown anew in place from one opened again.
    int Shown = 0;
    // Counts the ShowFull signals, even one that brings a null picture and so leaves Picture as it
    // was.
    int FullShown = 0;
    QStringList Failures;
    QStringList FolderFailures;
    int Reloaded = 0;
    QStringList Removed;
};

// The order of the members matters. Viewer is declared last and so destroyed first, while the
// counters and the Screen its callbacks write into, and the folder it works on, still exist.
class ViewingTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    test::EmptiedAtEnd Emptied{Dir.path()};
    Screen Seen;
    // Goes up whenever the viewing asks for a file's stamp through the hook set in Start. A test
    // sets it to 0 just before the step it wants to measure.
    int StampReads = 0;
    std::unique_ptr<Viewing> Viewer;

    // A clock that makes every file look long settled.
    static std::int64_t FarFuture() { return SystemWallClock() + std::int64_t(3600) * 1'000'000'000; }

    // A viewing that shows into Seen, and keeps the picture left as a window does while it is
    // the one shown.
    void Start(WallClock clock = FarFuture, const std::function<QSize(QSize)> &shownSize = {},
               std::chrono::nanoseconds settle = SettleTime)
    {
        ViewingOptions options;
        options.Folder = Dir.path();
        options.Clock = std::move(clock);
        options.Settle = settle;
        // The hook returns the real stamp, so the viewing behaves as usual and is only counted.
        options.Stamps = [this](const QString &path) {
            ++StampReads;
            return FileStamp::Of(path);
        };
        // In a test that loops, this assignment builds the new viewing first and then destroys the
        // one of the round before. A test that must have the old one gone earlier, say before it
        // deletes a file, resets Viewer itself.
        Viewer = std::make_unique<Viewing>(std::move(options));
        // ShownSizeNow hands out a function, which in turn maps a picture's full size to the size
        // it is shown at; hence the lambda that returns the given one. Without a given function
        // the member keeps its default.
        if (shownSize)
            Viewer->ShownSizeNow = [shownSize] { return shownSize; };
        QObject::connect(Viewer.get(), &Viewing::Show,
                         [this](const QString &path, const PictureWithHalves &p, QSize size) {
                             Seen.Path = path;
                             Seen.Picture = p.Picture;
                             Seen.Size = size;
                             ++Seen.Shown;
                         });
        QObject::connect(Viewer.get(), &Viewing::ShowFull, [this](const PictureWithHalves &full) {
            // A null full picture must not wipe out the reduced one already on the screen.
            if (!full.Picture.isNull())
                Seen.Picture = full.Picture;
            ++Seen.FullShown;
        });
        QObject::connect(Viewer.get(), &Viewing::Leaving, [this](qint64 key) {
            // Copies of a QImage share their cache key until one is changed, so equal keys mean
            // that the picture being left is the one on the screen. Any other is not handed to
            // Keep, as its pixels are not held here.
            if (Seen.Picture.cacheKey() == key)
                Viewer->Keep({Seen.Picture, {}});
        });
        QObject::connect(Viewer.get(), &Viewing::Failed,
                         [this](const QString &text) { Seen.Failures.append(text); });
        QObject::connect(Viewer.get(), &Viewing::FolderFailed,
                         [this](const QString &text) { Seen.FolderFailures.append(text); });
        QObject::connect(Viewer.get(), &Viewing::Reloaded,
                         [this](const QString &path, const PictureWithHalves &p, QSize size) {
                             Seen.Path = path;
                             Seen.Picture = p.Picture;
                             Seen.Size = size;
                             ++Seen.Reloaded;
                         });
        QObject::connect(Viewer.get(), &Viewing::ShownRemoved,
                         [this](const QString &path) { Seen.Removed.append(path); });
    }

    // Writes a picture into the test's folder under the given UTF-8 name and returns its path. The
    // extension in the name varies between tests, as do the size and colour, by which they later
    // recognise what is shown.
    QString Picture(const char *name, QSize size = {20, 10}, QColor colour = Qt::red)
    {
        return test::WritePicture(Dir.filePath(QString::fromUtf8(name)), size, colour);
    }

    // Runs the event loop while it waits, so signals sent from queued work arrive in Seen
    // meanwhile. It returns as soon as nothing is opening and gives up with false after 20
    // seconds.
    [[nodiscard]] bool WaitWhileOpening() const
    {
        return QTest::qWaitFor([&] { return !Viewer->IsOpening(); }, 20000);
    }

    // Waits for the decodes ahead to come to rest but does not start them, so a test first calls
    // Painted or DecodeNeighboursAhead.
    [[nodiscard]] bool WaitForNeighbours() const
    {
        return QTest::qWaitFor([&] { return Viewer->NeighboursAhead().IsIdle(); }, 20000);
    }
};

TEST_F(ViewingTest, AnOpenedPictureIsShownWithItsOwnSize)
{
    const QString path = Picture("a.png", {20, 10}, Qt::blue);
    Start();
    Viewer->Open(path);
    ASSERT_TRUE(WaitWhileOpening());
    EXPECT_EQ(Seen.Shown, 1);
    EXPECT_EQ(Seen.Path, path);
    EXPECT_EQ(Viewer->Shown(), path);
    EXPECT_EQ(Seen.Size, QSize(20, 10));
    EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::blue));
    // No shown size was given to Start, so the picture came whole at once and no full decode is
    // left to wait for.
    EXPECT_FALSE(Viewer->FullPending());
    EXPECT_TRUE(Seen.Failures.isEmpty());
}

TEST_F(ViewingTest, ALargeJpegShowsReducedFirstAndItsFullPictureAfterThePaintOrWhenJoined)
{
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined at once" : "after the paint");
        const QString path = Picture("large.jpg", {800, 600}, Qt::green);
        Seen = {};
        // A quarter of each side: 800x600 is wanted at 200x150, small enough against the original
        // to be decoded reduced.
        Start(FarFuture, [](QSize full) { return full / 4; });
        Viewer->Open(path);
        ASSERT_TRUE(WaitWhileOpening());
        ASSERT_EQ(Seen.Shown, 1);
        EXPECT_EQ(Seen.Picture.size(), QSize(200, 150)) << "reduced while decoding";
        EXPECT_EQ(Seen.Size, QSize(800, 600)) << "laid out at its own size";
        EXPECT_TRUE(Viewer->FullPending());
        if (joined)
            Viewer->JoinFull();
        else
            Viewer->Painted();
        // After Painted the full picture comes through the event loop, hence the wait; after
        // JoinFull the condition may already hold.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Seen.FullShown == 1; }, 20000));
        EXPECT_EQ(Seen.Picture.size(), QSize(800, 600));
        EXPECT_FALSE(Viewer->FullPending());
        // With nothing pending any more, a further join must not send the full picture a second
        // time.
        Viewer->JoinFull();
        EXPECT_EQ(Seen.FullShown, 1) << "joined once";
    }
}

TEST_F(ViewingTest, WhatCannotBeOpenedIsExplainedAndLeavesTheShownPicture)
{
    const QString shown = Picture("shown.png");
    // Three different failures: a path that does not exist, a file whose bytes are no picture, and
    // a folder without any.
    const struct {
        const char *Name;
        const char *Text;
    } cases[] = {
        {"missing.png", "Cannot open missing.png: not found"},
        {"notes.png", "Cannot open notes.png: not a picture"},
        {"empty", "Cannot open empty: no pictures in it"},
    };
    test::WriteFile(Dir.filePath(QStringLiteral("notes.png")), "not a picture at all");
    QDir(Dir.path()).mkdir(QStringLiteral("empty"));
    Start();
    Viewer->Open(shown);
    ASSERT_TRUE(WaitWhileOpening());
    for (const auto &c : cases) {
        // One viewing serves all the cases, so the failures are cleared for each, while Shown must
        // stay at 1 from the first opening to the last case.
        Seen.Failures.clear();
        Viewer->Open(Dir.filePath(QString::fromUtf8(c.Name)));
        ASSERT_TRUE(WaitWhileOpening());
        EXPECT_EQ(Seen.Failures, QStringList{QString::fromUtf8(c.Text)}) << c.Name;
        EXPECT_EQ(Seen.Path, shown) << c.Name;
        EXPECT_EQ(Seen.Shown, 1) << c.Name;
        EXPECT_EQ(Viewer->WantedPath(), shown) << c.Name << ": the next step goes from the picture shown";
    }
}

TEST_F(ViewingTest, AStepPassesOverUnreadableFilesAndStopsWhereItBegan)
{
    const QString a = Picture("a.png");
    test::WriteFile(Dir.filePath(QStringLiteral("b.png")), "broken");
    const QString c = Picture("c.png");
    test::WriteFile(Dir.filePath(QStringLiteral("d.png")), "broken");
    Start();
    Viewer->Open(a);
    ASSERT_TRUE(WaitWhileOpening());
    // The folder holds a, b, c and d, of which b and d are broken. Forward from a passes over b to
    // c; forward from c passes over d and round the end to a; back from a goes round to d, passes
    // over it and reaches c.
    for (const auto &[direction, expected] : {std::pair{+1, c}, std::pair{+1, a}, std::pair{-1, c}}) {
        Viewer->Step(direction);
        ASSERT_TRUE(WaitWhileOpening());
        EXPECT_EQ(Seen.Path, expected) << direction;
    }
    EXPECT_TRUE(Seen.Failures.isEmpty());

    // With nothing else readable, the step comes round to the picture shown and says why the
    // last one it tried cannot be shown.
    test::WriteFile(a, "broken now");
    // From c the step now tries d, a and b in turn and is back at c. The last one tried was b.png,
    // so the failure names that one, and c is not shown a second time.
    const int shown = Seen.Shown;
    Viewer->Step(+1);
    ASSERT_TRUE(WaitWhileOpening());
    EXPECT_EQ(Seen.Shown, shown);
    EXPECT_EQ(Seen.Path, c);
    EXPECT_EQ(Seen.Failures, QStringList{QStringLiteral("Cannot open b.png: not a picture")});
}

// Named in Latin-1, "café.png" is opened and stepped to by its bytes, never in place of the name
// Qt makes of it, "caf\uFFFD.png", which lies beside it; and so in a folder so named.
TEST_F(ViewingTest, PicturesNamedInBytesThatAreNoUtf8OpenAndStepByThoseBytes)
{
    // A lone E9 byte is é in Latin-1 but is not valid UTF-8, so the name cannot pass through an
    // ordinary QString conversion unharmed.
    const QByteArray folderName = "\xE9t\xE9";
    // The folder is made with the system call, which takes the bytes as they are.
    ASSERT_EQ(::mkdir((QFile::encodeName(Dir.path()) + '/' + folderName).constData(), 0700), 0);
    const QString folder = Dir.path() + u'/' + PathFromBytes(folderName);
    const QByteArray latin1 = "caf\xE9.png";
    // EF BF BD is the UTF-8 form of U+FFFD, so this name is valid text and equals what a lossy
    // decoding of the Latin-1 name would give.
    const QByteArray replaced = "caf\xEF\xBF\xBD.png";
    const auto png = [](QSize size, QColor colour) {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(colour);
        return test::Encoded(picture, "png");
    };
    // The three pictures differ in width and colour, so a mix-up between the two look-alike names
    // shows in what is displayed and not just in the path.
    ASSERT_FALSE(test::WriteRawFile(PathBytes(folder), "b.png", png({10, 10}, Qt::red)).isEmpty());
    ASSERT_FALSE(test::WriteRawFile(PathBytes(folder), latin1, png({20, 10}, Qt::blue)).isEmpty());
    ASSERT_FALSE(test::WriteRawFile(PathBytes(folder), replaced, png({30, 10}, Qt::green)).isEmpty());
    ASSERT_FALSE(test::WriteRawFile(PathBytes(folder), "d\xE9.png", "not a picture").isEmpty());
    const QString b = folder + QStringLiteral("/b.png");
    const QString cafe = folder + u'/' + PathFromBytes(latin1);
    const QString twin = folder + u'/' + PathFromBytes(replaced);
    Start();

    Viewer->Open(cafe);
    ASSERT_TRUE(WaitWhileOpening());
    EXPECT_EQ(Seen.Path, cafe);
    EXPECT_EQ(Seen.Size, QSize(20, 10));
    EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::blue));

    // Through the decodes ahead too, once the picture is painted.
    Viewer->Painted();
    ASSERT_TRUE(WaitForNeighbours());
    // The order is b, the Latin-1 name, its twin, then the unreadable d. From the Latin-1 picture
    // one step reaches the twin, the next passes over d and round to b, the third returns to the
    // Latin-1 one, and the step back ends at b.
    const std::pair<int, QString> steps[] = {{+1, twin}, {+1, b}, {+1, cafe}, {-1, b}};
    for (const auto &[direction, expected] : steps) {
        Viewer->Step(direction);
        ASSERT_TRUE(WaitWhileOpening());
        // Compared as bytes, because these are what tells the two names apart on disk.
        EXPECT_EQ(PathBytes(Seen.Path), PathBytes(expected));
    }
    EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::red));

    Viewer->Open(folder);
    ASSERT_TRUE(WaitWhileOpening());
    EXPECT_EQ(Seen.Path, b) << "a folder opens at its first picture";
    Viewer->Open(folder + u'/' + PathFromBytes("d\xE9.png"));
    ASSERT_TRUE(WaitWhileOpening());
    // The message is for reading, so the byte that is no UTF-8 appears in it as U+FFFD.
    EXPECT_EQ(Seen.Failures, QStringList{QStringLiteral("Cannot open d\uFFFD.png: not a picture")});
}

TEST_F(ViewingTest, PicturesGivenTogetherAreSteppedInTheirOrderUntilAnotherIsOpened)
{
    const QString a = Picture("a.png");
    const QString b = Picture("b.png");
    const QString c = Picture("c.png");
    Start();
    // Neither the folder's order nor its reverse, so steps that followed the folder would be
    // noticed.
    Viewer->OpenGiven({c, a, b});
    ASSERT_TRUE(WaitWhileOpening());
    QStringList visited{Seen.Path};
    // Three steps through three pictures go past the end and back to the first one given.
    for (int n = 0; n < 3; ++n) {
        Viewer->Step(+1);
        ASSERT_TRUE(WaitWhileOpening());
        visited.append(Seen.Path);
    }
    EXPECT_EQ(visited, (QStringList{c, a, b, c}));
    Viewer->Open(c);
    ASSERT_TRUE(WaitWhileOpening());
    Viewer->Step(+1);
    ASSERT_TRUE(WaitWhileOpening());
    EXPECT_EQ(Seen.Path, a) << "the folder's order again";
}

TEST_F(ViewingTest, AFolderThatCannotBeReadIsSaidOnceAndNothingOpens)
{
    // A folder of its own inside the test's, so that it can be removed while the fixture's folder
    // stays.
    const QString folder = Dir.filePath(QStringLiteral("going"));
    const QString a = test::WritePicture(folder + QStringLiteral("/a.png"), {10, 10});
    Start();
    Viewer->Open(a);
    ASSERT_TRUE(WaitWhileOpening());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    Viewer->Step(+1);
    // Checked with no wait in between: the failure is reported before Step returns.
    EXPECT_EQ(Seen.FolderFailures, QStringList{QStringLiteral("The folder %1 cannot be read.").arg(folder)});
    EXPECT_FALSE(Viewer->IsOpening());
    EXPECT_EQ(Seen.Shown, 1);
}

// A picture is read from disk once for each decode: not once for its header and again for its
// pixels, nor again as a picture decoded ahead is handed over.
TEST_F(ViewingTest, EachDecodeOpensItsFileOnce)
{
    // The names put a.png just before b.jpg, so that it is the neighbour decoded ahead and the one
    // a step back reaches.
    const QString a = Picture("a.png");
    const QString large = Picture("b.jpg", {800, 600});
    Start(FarFuture, [](QSize full) { return full / 4; });
    // The watches are set after the files are written, so that writing them does not count.
    OpenCount opensOfA(a);
    OpenCount opensOfLarge(large);
    ASSERT_TRUE(opensOfA.Watching && opensOfLarge.Watching);

    Viewer->Open(large);
    ASSERT_TRUE(WaitWhileOpening());
    ASSERT_EQ(Seen.Picture.size(), QSize(200, 150));
    EXPECT_EQ(opensOfLarge(), 1) << "the reduced first decode";
    // The count is read straight after this call, which relies on JoinFull returning only once the
    // full decode is over.
    Viewer->JoinFull();
    EXPECT_EQ(opensOfLarge(), 2) << "and the full one";

    // a.png, the neighbour, is decoded ahead and then stepped onto.
    Viewer->DecodeNeighboursAhead();
    ASSERT_TRUE(WaitForNeighbours());
    EXPECT_EQ(opensOfA(), 1);
    // The stamps read while opening and decoding ahead are left out; only those of the step count.
    StampReads = 0;
    Viewer->Step(-1);
    EXPECT_FALSE(Viewer->IsOpening()) << "shown from the decode ahead";
    EXPECT_EQ(Seen.Path, a);
    EXPECT_EQ(opensOfA(), 1);
    EXPECT_EQ(StampReads, 1) << "its file is looked at once as it is handed over";
}

TEST_F(ViewingTest, ThePictureLeftIsShownAgainWithoutADecodeOnlyOnceItsFileHasSettled)
{
    // Both files are freshly written. A clock an hour ahead makes them look settled, so the
    // picture kept is used and a.png is not opened again. By the real clock they are too new for
    // their stamp to vouch for them, so a.png is decoded once more.
    const struct {
        const char *Name;
        WallClock Clock;
        int ReadAgain;
    } cases[] = {
        {"settled", FarFuture, 0},
        {"written a moment ago", SystemWallClock, 1},
    };
    const QString a = Picture("a.png");
    const QString b = Picture("b.png");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Clock);
        Viewer->Open(a);
        ASSERT_TRUE(WaitWhileOpening());
        // Set after the first opening, so that only the return to a.png is counted.
        OpenCount opens(a);
        ASSERT_TRUE(opens.Watching);
        Viewer->Step(+1);
        ASSERT_TRUE(WaitWhileOpening());
        ASSERT_EQ(Seen.Path, b);
        Viewer->Step(-1);
        ASSERT_TRUE(WaitWhileOpening());
        EXPECT_EQ(Seen.Path, a);
        EXPECT_EQ(opens(), c.ReadAgain);
    }
}

TEST_F(ViewingTest, TheNeighbourOfARemovedPictureIsTheNextOrAtTheEndThePrevious)
{
    const QString a = Picture("a.png");
    const QString b = Picture("b.png");
    const QString c = Picture("c.png");
    Start();
    // Nothing has been opened: the neighbour is found from the folder alone. For c, the last, the
    // answer is b before it and not a, so this does not go round the end as a step does.
    EXPECT_EQ(Viewer->NeighbourOf(a), b);
    EXPECT_EQ(Viewer->NeighbourOf(c), b);
    QFile::remove(b);
    QFile::remove(c);
    // The files are gone from disk, but the viewing is told so before it is asked again. With a
    // alone left, the answer is an empty string.
    Viewer->FolderChanged();
    EXPECT_EQ(Viewer->NeighbourOf(a), QString());
}

// The ways a picture is written anew: an editor saving in place, one writing a new file and
// renaming it over the old, one removing the old first, and a copy that keeps the old file's
// time (its size the same too, as a BMP of the same size is).
enum class Rewrite { InPlace, RenamedOver, RemovedThenWritten, KeepingItsTime };

QImage Filled(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage holds whatever was in its memory, so it is filled before use.
    picture.fill(colour);
    return picture;
}

// Truncating keeps the same file under the name, as an editor saving in place does. The file is
// closed on return. A failed assertion here leaves this helper only, and the calling test runs on.
void WriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(ViewingTest, ARewrittenPictureIsShownAnewWhicheverWayItWasWritten)
{
    const struct {
        const char *Name;
        Rewrite How;
    } cases[] = {
        {"in place", Rewrite::InPlace},
        {"renamed over", Rewrite::RenamedOver},
        {"removed, then written", Rewrite::RemovedThenWritten},
        {"keeping its time", Rewrite::KeepingItsTime},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Picture("a.bmp", {20, 10}, Qt::red);
        Seen = {};
        Start();
        Viewer->Open(path);
        ASSERT_TRUE(WaitWhileOpening());
        // Twice: the watch follows the file that bears the name after the first time, and the
        // second picture comes with its own size.
        const std::pair<QColor, QSize> rewrites[] = {{Qt::blue, {20, 10}}, {Qt::green, {30, 16}}};
        for (const auto &[colour, size] : rewrites) {
            const int before = Seen.Reloaded;
            const QByteArray bytes = test::Encoded(Filled(size, colour), "bmp");
            struct stat old {};
            // Taken before the file is touched, so that the old times can be put back afterwards.
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &old), 0);
            switch (c.How) {
            case Rewrite::InPlace:
                WriteInPlace(path, bytes);
                break;
            case Rewrite::RenamedOver: {
                // Written under another name in the same folder, so that the rename stays within
                // one file system and replaces the old file in a single step.
                const QString written = Dir.filePath(QStringLiteral(".a.bmp.part"));
                WriteInPlace(written, bytes);
                ASSERT_EQ(
                    ::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()), 0);
                break;
            }
            case Rewrite::RemovedThenWritten:
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QTest::qWaitFor([&] { return !Seen.Removed.isEmpty(); }, 20000));
                EXPECT_EQ(Seen.Removed.back(), path);
                WriteInPlace(path, bytes);
                break;
            case Rewrite::KeepingItsTime: {
                WriteInPlace(path, bytes);
                // Only the first rewrite has the old dimensions. Its old times are put back, so
                // neither size nor modification time gives the change away; the second, 30x16,
                // differs in size anyway.
                if (size == QSize(20, 10)) {
                    const timespec times[] = {old.st_atim, old.st_mtim};
                    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
                }
                break;
            }
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return Seen.Reloaded == before + 1; }, 20000));
            EXPECT_EQ(Seen.Path, path);
            EXPECT_EQ(Seen.Size, size);
            EXPECT_EQ(Seen.Picture.pixelColor(5, 5), colour);
        }
        EXPECT_EQ(Seen.Shown, 1) << "reloaded in place, not opened again";
        EXPECT_TRUE(Seen.Failures.isEmpty());
        EXPECT_EQ(Viewer->Shown(), path);
        // The viewing goes before its file does, or it could report the removal into Seen.
        Viewer.reset();
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(ViewingTest, ARewrittenLargePictureComesInFullNeverAsAReducedCopy)
{
    const QString path = Picture("large.jpg", {800, 600}, Qt::green);
    Start(FarFuture, [](QSize full) { return full / 4; });
    Viewer->Open(path);
    ASSERT_TRUE(WaitWhileOpening());
    // The full decode is still outstanding here, as neither Painted nor JoinFull has been called,
    // so the rewrite comes while it is pending.
    ASSERT_EQ(Seen.Picture.size(), QSize(200, 150));
    WriteInPlace(path, test::Encoded(Filled({800, 600}, Qt::blue), "jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Seen.Reloaded == 1; }, 20000));
    EXPECT_EQ(Seen.Picture.size(), QSize(800, 600));
    EXPECT_EQ(Seen.Size, QSize(800, 600));
    // JPEG does not keep colours exactly, so the middle pixel is only asked to be clearly blue
    // rather than equal to Qt::blue.
    const QColor middle = Seen.Picture.pixelColor(400, 300);
    EXPECT_TRUE(middle.blue() > 200 && middle.red() < 50 && middle.green() < 50)
        << middle.name().toStdString();
    EXPECT_FALSE(Viewer->FullPending()) << "the old picture's full decode is not awaited";
    Viewer->JoinFull();
    EXPECT_EQ(Seen.FullShown, 0);
}

TEST_F(ViewingTest, AHalfWrittenPictureLeavesTheShownOneWhileItsWriterMayBeAtWork)
{
    const QByteArray whole = test::Encoded(Filled({64, 64}, Qt::blue), "png");
    // The first half of a PNG keeps its signature and header, so it is recognised as a picture and
    // fails as a damaged one, not as no picture at all.
    const QByteArray half = whole.left(whole.size() / 2);
    // With the real clock and a settle time of an hour the file counts as still being written for
    // the whole test, so the reload waits in silence. With the clock an hour ahead and the usual
    // settle time it counts as finished, so the failure is said.
    const struct {
        const char *Name;
        WallClock Clock;
        std::chrono::nanoseconds Settle;
        bool Said;
    } cases[] = {
        {"written a moment ago: tried again once whole", SystemWallClock, std::chrono::hours(1), false},
        {"standing still for long: said", FarFuture, SettleTime, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Picture("a.png", {64, 64}, Qt::red);
        Seen = {};
        Start(c.Clock, {}, c.Settle);
        Viewer->Open(path);
        ASSERT_TRUE(WaitWhileOpening());
        WriteInPlace(path, half);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.Said ? !Seen.Failures.isEmpty() : Viewer->ReloadWaits(); },
                                    20000));
        if (c.Said) {
            EXPECT_EQ(Seen.Failures, QStringList{QStringLiteral("Cannot open a.png: damaged file")});
        } else {
            EXPECT_TRUE(Seen.Failures.isEmpty());
        }
        EXPECT_EQ(Seen.Reloaded, 0);
        EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::red)) << "the picture shown stays";

        // Completing the file must bring the picture in both cases, whether the failure was said
        // or held back, and must add no further failure.
        WriteInPlace(path, whole);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Seen.Reloaded == 1; }, 20000));
        EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::blue));
        EXPECT_EQ(Seen.Failures.size(), c.Said ? 1 : 0);
        Viewer.reset();
    }
}

TEST_F(ViewingTest, ADeletedPictureIsSaidAndTheNextStepGoesOnFromItsPlace)
{
    const struct {
        int Direction;
        const char *Expected;
    } cases[] = {{+1, "c.png"}, {-1, "a.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Direction);
        // All three are written in each round, since the round before deleted b.
        Picture("a.png");
        const QString b = Picture("b.png", {20, 10}, Qt::blue);
        Picture("c.png");
        Seen = {};
        Start();
        Viewer->Open(b);
        ASSERT_TRUE(WaitWhileOpening());
        ASSERT_TRUE(QFile::remove(b));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Seen.Removed.isEmpty(); }, 20000));
        EXPECT_EQ(Seen.Removed, QStringList{b});
        EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::blue)) << "its picture stays until a step";
        Viewer->Step(c.Direction);
        ASSERT_TRUE(WaitWhileOpening());
        EXPECT_EQ(Seen.Path, Dir.filePath(QString::fromLatin1(c.Expected)));
        EXPECT_TRUE(Seen.Failures.isEmpty());
    }
}

// A picture kept for a step back, or decoded ahead, whose file changed meanwhile, even to the
// same size and time, is decoded anew.
TEST_F(ViewingTest, APictureHeldForLaterIsNotShownOnceItsFileChanged)
{
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "kept for a step back");
        const QString a = Picture("a.bmp", {20, 10}, Qt::red);
        const QString b = Picture("b.bmp", {20, 10}, Qt::green);
        Seen = {};
        Start();
        Viewer->Open(a);
        ASSERT_TRUE(WaitWhileOpening());
        Viewer->Step(+1);
        ASSERT_TRUE(WaitWhileOpening());
        ASSERT_EQ(Seen.Path, b);
        if (ahead) {
            Viewer->NeighboursAhead().Want({});
            Viewer->DecodeNeighboursAhead();
            // The decodes must have ended before a.bmp is rewritten below; one still running could
            // read the new bytes, and the test would prove nothing.
            ASSERT_TRUE(WaitForNeighbours());
        }
        struct stat old {};
        ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &old), 0);
        WriteInPlace(a, test::Encoded(Filled({20, 10}, Qt::blue), "bmp"));
        // Access time first, then modification time, as utimensat expects them. With the size and
        // time as before, the stamp has to tell the change by something else.
        const timespec times[] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), times, 0), 0);
        Viewer->Step(-1);
        ASSERT_TRUE(WaitWhileOpening());
        EXPECT_EQ(Seen.Path, a);
        // Red here would mean that the picture held from before the change was shown.
        EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::blue));
        Viewer.reset();
    }
}

TEST_F(ViewingTest, SteppingGoesOnFromARenamedPictureAndItsChangesStillShow)
{
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "pictures given together" : "a folder");
        const QString a = Picture("a.png");
        const QString b = Picture("b.png", {20, 10}, Qt::blue);
        const QString c = Picture("c.png");
        const QString z = Dir.filePath(QStringLiteral("z.png"));
        Seen = {};
        Start();
        if (given)
            Viewer->OpenGiven({b, c, a});
        else
            Viewer->Open(b);
        ASSERT_TRUE(WaitWhileOpening());
        ASSERT_EQ(RenameFile(b, z), 0);
        // The viewing is told right after the rename, with no wait in between, so that it does not
        // take the vanished name for a removal.
        Viewer->Renamed(b, z);
        EXPECT_EQ(Viewer->Shown(), z);

        WriteInPlace(z, test::Encoded(Filled({20, 10}, Qt::green), "png"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Seen.Reloaded == 1; }, 20000));
        EXPECT_EQ(Seen.Path, z);
        EXPECT_EQ(Seen.Picture.pixelColor(5, 5), QColor(Qt::green));
        EXPECT_TRUE(Seen.Removed.isEmpty()) << "a rename of the program's own is no removal";

        // In the folder, z comes last; given together, it keeps b's place.
        const QStringList expected = given ? QStringList{c, a, z} : QStringList{a, c, z};
        QStringList visited;
        for (int n = 0; n < 3; ++n) {
            Viewer->Step(+1);
            ASSERT_TRUE(WaitWhileOpening());
            visited.append(Seen.Path);
        }
        EXPECT_EQ(visited, expected);
        Viewer.reset();
        // Removed so that the next round starts without a z.png in the folder; the viewing is
        // already gone and cannot report it.
        ASSERT_TRUE(QFile::remove(z));
    }
}

} // namespace
} // namespace orrelin
