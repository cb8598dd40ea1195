// SPDX-License-Identifier: MIT
#include "picture/FolderList.h"

#include "TestSupport.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orrelin {
namespace {

// Checks how a folder's pictures are listed, looked up and stepped through. The first tests feed
// tables of cases to plain functions on name lists and indexes. The later ones run a FolderList on
// real files in a temporary directory: SetDirectory reads the folder, Items holds the sorted
// names, the test sets ItemIndex, and FileName gives the path of that entry. Changes on disk are
// picked up by calling SetDirectory again on the same folder.
const QString Mask = PictureMask();

TEST(FolderListTest, HoldsMatchingVisibleNamesInNaturalOrder)
{
    // Runs of digits compare by value and letters without regard to case, so "photo 9.jpg" comes
    // before "photo 10.jpg". Names equal in that sense still need a fixed order: "A.png" goes
    // before "a.png", and "IMG2.png" before "img02.png".
    const struct {
        QStringList Entries;
        QStringList Expected;
    } cases[] = {
        {{"c.gif", "B.jpg", "a.png"}, {"a.png", "B.jpg", "c.gif"}},
        {{"x.PNG", "y.Jpeg", "z.TIFF", "w.tif", "v.JPG", "u.GiF"},
         {"u.GiF", "v.JPG", "w.tif", "x.PNG", "y.Jpeg", "z.TIFF"}},
        {{"notes.txt", "pic.png.bak", "png", "a.pngx", ".png"}, {}},
        {{"pic.webp", "pic.bmp"}, {"pic.bmp", "pic.webp"}},
        {{".hidden.png", "shown.png"}, {"shown.png"}},
        {{"b.png", "A.png", "a.png", "B.png"}, {"A.png", "a.png", "B.png", "b.png"}},
        {{"photo 10.jpg", "photo 9.jpg", "Photo 1.jpg"}, {"Photo 1.jpg", "photo 9.jpg", "photo 10.jpg"}},
        {{"img10.png", "IMG2.png", "img1.png", "img02.png"},
         {"img1.png", "IMG2.png", "img02.png", "img10.png"}},
        {{"a10b2.png", "a10b10.png", "a9b99.png"}, {"a9b99.png", "a10b2.png", "a10b10.png"}},
        {{"x99999999999999999999.png", "x100000000000000000000.png"},
         {"x99999999999999999999.png", "x100000000000000000000.png"}}, // past any integer
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderListNames(c.Entries, Mask), c.Expected) << c.Entries.join(u' ').toStdString();
}

TEST(FolderListTest, FindsTheShownNameExactlyFirstThenWithoutRegardToCase)
{
    // "A.png" and "a.png" are both listed, so a search that ignored case from the start would
    // answer 0 for "a.png" instead of 1. "b.JPG" has no exact match and falls back to index 2.
    const QStringList names = {"A.png", "a.png", "B.jpg", "c.gif"};
    const struct {
        QString Name;
        int Expected;
    } cases[] = {{"a.png", 1}, {"A.png", 0}, {"b.JPG", 2}, {"C.GIF", 3}, {"x.bmp", -1}, {"", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(IndexOfName(names, c.Name), c.Expected) << c.Name.toStdString();
}

TEST(FolderListTest, AStepFromANameNoLongerListedGoesOnFromItsPlace)
{
    // "b.png" would stand between index 0 and 1, so forward gives 1 and back gives 0. "f.png"
    // would stand past the end, so forward wraps to 0; "0.png" would stand before the start, so
    // back wraps to 2.
    const QStringList names = {"a.png", "c.png", "e.png"};
    const struct {
        QString Name;
        int Direction, Expected;
    } cases[] = {{"b.png", +1, 1}, {"b.png", -1, 0}, {"f.png", +1, 0},
                 {"f.png", -1, 2}, {"0.png", +1, 0}, {"0.png", -1, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(SteppedIndexFromGone(names, c.Name, c.Direction), c.Expected)
            << c.Name.toStdString() << " " << c.Direction;
    // With nothing listed there is no index to land on, and the answer is -1.
    EXPECT_EQ(SteppedIndexFromGone({}, "a.png", +1), -1);
}

TEST(FolderListTest, StepsWrapRoundAtBothEnds)
{
    // Index -1 means that no entry is current: forward then enters at 0 and back at the last
    // entry. Plain modular arithmetic would get the second wrong, as (-1 - 1 + 3) % 3 is 1, not 2.
    // A count of 0 gives -1 either way.
    const struct {
        int Index, Count, Direction, Expected;
    } cases[] = {
        {0, 3, +1, 1},  {2, 3, +1, 0}, {-1, 3, +1, 0}, {1, 3, -1, 0},   {0, 3, -1, 2},
        {-1, 3, -1, 2}, {0, 1, +1, 0}, {0, 1, -1, 0},  {-1, 0, +1, -1}, {-1, 0, -1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SteppedIndex(c.Index, c.Count, c.Direction), c.Expected)
            << c.Index << " of " << c.Count << " by " << c.Direction;
}

class FolderListReadTest : public ::testing::Test {
protected:
    // Tests pass paths such as "one/a.png" without making "one" first, so they rely on WriteFile
    // to create the parent folder.
    QString Make(const QString &relative) { return test::WriteFile(Dir.filePath(relative), "x"); }

    QTemporaryDir Dir;
    // Must stay declared after Dir: it is built from Dir's path, and members are destroyed in
    // reverse order, so it goes while the directory still exists.
    test::EmptiedAtEnd Emptied{Dir.path()};
};

TEST_F(FolderListReadTest, ListsOrdinaryFilesOnly)
{
    Make(QStringLiteral("b.png"));
    Make(QStringLiteral("A.jpg"));
    Make(QStringLiteral(".secret.png"));
    Make(QStringLiteral("readme.txt"));
    // A folder whose name fits the mask must still be left out.
    QDir(Dir.path()).mkdir(QStringLiteral("folder.png"));
    // A link to a file counts as a file and is listed under its own name; the next one points at
    // nothing and is not listed.
    QFile::link(Dir.filePath(QStringLiteral("b.png")), Dir.filePath(QStringLiteral("link.gif")));
    QFile::link(Dir.filePath(QStringLiteral("gone")), Dir.filePath(QStringLiteral("dangling.png")));

    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(Dir.path()));
    EXPECT_EQ(list.Items(), (QStringList{"A.jpg", "b.png", "link.gif"}));
    EXPECT_EQ(list.FileName(), QString()) << "no entry is current yet";
    list.ItemIndex = 1;
    EXPECT_EQ(list.FileName(), Dir.filePath(QStringLiteral("b.png")));
}

TEST_F(FolderListReadTest, ReadsAgainWhenTheFolderChangesOnDisk)
{
    Make(QStringLiteral("one/a.png"));
    Make(QStringLiteral("one/c.png"));
    const QString one = Dir.filePath(QStringLiteral("one"));
    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(one));
    // The index serves as a marker: if it is still 0 after the second call, the list was kept.
    list.ItemIndex = 0;
    ASSERT_TRUE(list.SetDirectory(one));
    EXPECT_EQ(list.ItemIndex, 0) << "the same, unchanged folder is not read again";

    Make(QStringLiteral("one/b.png"));
    QFile::remove(Dir.filePath(QStringLiteral("one/c.png")));
    // Word of a change on disk arrives through the event loop, which qWaitFor keeps running
    // between tries. Both changes are waited for, since one may be seen before the other.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return list.SetDirectory(one) && list.Items().contains(QStringLiteral("b.png")) &&
               !list.Items().contains(QStringLiteral("c.png"));
    }));
    EXPECT_EQ(list.Items(), (QStringList{"a.png", "b.png"}));

    // Another folder is followed in its place.
    Make(QStringLiteral("two/z.png"));
    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("two"))));
    Make(QStringLiteral("two/y.png"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list.SetDirectory(Dir.filePath(QStringLiteral("two"))) && list.Items().size() == 2; }));
}

TEST_F(FolderListReadTest, FoldersEqualButForCaseAreOnlyTheSameWhenTheyAreOnDisk)
{
    // Needs a file system that tells case apart; elsewhere both files would land in one folder and
    // two names would be listed.
    Make(QStringLiteral("Pics/upper.png"));
    Make(QStringLiteral("pics/lower.png"));
    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("Pics"))));
    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("pics"))));
    // Had the paths been compared without regard to case, the second call would have kept the
    // first folder's "upper.png".
    EXPECT_EQ(list.Items(), QStringList{"lower.png"});
    list.ItemIndex = 0;
    EXPECT_EQ(list.FileName(), Dir.filePath(QStringLiteral("pics/lower.png")));
}

// Qt 6.4 lists no name that is no UTF-8; a Latin-1 "café" is a name like any other here, in a
// folder so named too, where each step reads the folder again since Qt cannot watch it.
TEST_F(FolderListReadTest, NamesThatAreNoUtf8AreListedByTheirBytes)
{
    const QByteArray folderName = "photos \xE9t\xE9";
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("plain")));
    // The raw bytes go straight to the system call, because a lone E9 byte cannot come out of
    // encoding a QString as UTF-8.
    ASSERT_EQ(::mkdir((Dir.path().toUtf8() + '/' + folderName).constData(), 0700), 0);
    for (const QString &folder :
         {Dir.filePath(QStringLiteral("plain")), Dir.path() + u'/' + PathFromBytes(folderName)}) {
        SCOPED_TRACE(PathForDisplay(folder).toStdString());
        for (const char *name : {"b.png", "caf\xE9.png", "d\xFF\xFE.jpg"})
            ASSERT_FALSE(test::WriteRawFile(PathBytes(folder), name, "x").isEmpty());
        const QStringList names{QStringLiteral("b.png"), PathFromBytes("caf\xE9.png"),
                                PathFromBytes("d\xFF\xFE.jpg")};

        FolderList list(QDir::tempPath());
        ASSERT_TRUE(list.SetDirectory(folder));
        EXPECT_EQ(list.Items(), names);
        list.ItemIndex = 1;
        // Compared as bytes, so the name must survive the way into a QString and back unchanged.
        EXPECT_EQ(PathBytes(list.FileName()), PathBytes(folder) + "/caf\xE9.png");

        ASSERT_FALSE(test::WriteRawFile(PathBytes(folder), "a\xE0.png", "x").isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.SetDirectory(folder) && list.Items().size() == 4; }));
        EXPECT_EQ(list.Items().value(0), PathFromBytes("a\xE0.png"));
    }
}

TEST_F(FolderListReadTest, AFolderThatCannotBeReadChangesNothing)
{
    Make(QStringLiteral("here/a.png"));
    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("here"))));
    list.ItemIndex = 0;
    EXPECT_FALSE(list.SetDirectory(Dir.filePath(QStringLiteral("nowhere"))));
    // A path to a file is refused just like a path to nothing.
    EXPECT_FALSE(list.SetDirectory(Dir.filePath(QStringLiteral("here/a.png"))));
    EXPECT_EQ(list.Directory(), Dir.filePath(QStringLiteral("here")));
    // FileName depends on the directory, the list and the index together, so this shows that the
    // failed calls left all three alone.
    EXPECT_EQ(list.FileName(), Dir.filePath(QStringLiteral("here/a.png")));

    // Removed after it was read: reported at the next step, not stepped in.
    ASSERT_TRUE(QDir(Dir.filePath(QStringLiteral("here"))).removeRecursively());
    // The path equals the current folder, so the shortcut for an unchanged folder must still
    // notice that it is gone. There is no wait here: the very first call has to fail.
    EXPECT_FALSE(list.SetDirectory(Dir.filePath(QStringLiteral("here"))));
}

} // namespace
} // namespace orrelin
