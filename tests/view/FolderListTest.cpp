// SPDX-License-Identifier: MIT
#include "view/FolderList.h"

#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Checks the listing of a folder's pictures in two parts. The functions that filter and sort
// names, find a name and step an index run over tables of cases without touching the disk. The
// FolderList class then runs over real files in a temporary folder made afresh for each test:
// SetDirectory fills Items, and ItemIndex picks the entry that FileName gives as a full path. The
// mask for the name cases is read from PictureMask up to its terminating zero.
const QString Mask = QString::fromUtf16(PictureMask);

TEST(FolderListTest, HoldsMatchingVisibleNamesSortedWithoutRegardToCase)
{
    // Names equal but for case keep a fixed order, capitals first: A.png, a.png, B.png, b.png.
    // Digits compare as characters, so "photo 10" comes before "photo 9". A bare "png" and a lone
    // ".png" are no pictures.
    const struct {
        QStringList Entries;
        QStringList Expected;
    } cases[] = {
        {{"c.gif", "B.jpg", "a.png"}, {"a.png", "B.jpg", "c.gif"}},
        {{"x.PNG", "y.Jpeg", "z.TIFF", "w.tif", "v.JPG", "u.GiF"},
         {"u.GiF", "v.JPG", "w.tif", "x.PNG", "y.Jpeg", "z.TIFF"}},
        {{"notes.txt", "pic.bmp", "pic.png.bak", "png", "a.pngx", ".png"}, {}},
        {{".hidden.png", "shown.png"}, {"shown.png"}},
        {{"b.png", "A.png", "a.png", "B.png"}, {"A.png", "a.png", "B.png", "b.png"}},
        {{"photo 10.jpg", "photo 9.jpg", "Photo 1.jpg"}, {"Photo 1.jpg", "photo 10.jpg", "photo 9.jpg"}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderListNames(c.Entries, Mask), c.Expected) << c.Entries.join(u' ').toStdString();
}

TEST(FolderListTest, FindsTheShownNameExactlyFirstThenWithoutRegardToCase)
{
    // "a.png" has to give 1 although "A.png" at 0 matches without regard to case, so a single
    // loose search is not enough. "b.JPG" has no exact match and falls back to 2.
    const QStringList names = {"A.png", "a.png", "B.jpg", "c.gif"};
    const struct {
        QString Name;
        int Expected;
    } cases[] = {{"a.png", 1}, {"A.png", 0}, {"b.JPG", 2}, {"C.GIF", 3}, {"x.bmp", -1}, {"", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(IndexOfName(names, c.Name), c.Expected) << c.Name.toStdString();
}

TEST(FolderListTest, StepsWrapRoundAtBothEnds)
{
    const struct {
        // Index -1 means no entry is current: forward then enters at 0 and back at the last entry.
        // Plain modulo would get the latter wrong, as (-1 - 1 + 3) % 3 is 1 and not 2. With a
        // count of 0 the index stays -1.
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
    // The tests also count on this to make the folders in relative, such as "one" or "Pics", as
    // they create none of them themselves.
    QString Make(const QString &relative) { return test::WriteFile(Dir.filePath(relative), "x"); }

    QTemporaryDir Dir;
};

TEST_F(FolderListReadTest, ListsOrdinaryFilesOnly)
{
    Make(QStringLiteral("b.png"));
    Make(QStringLiteral("A.jpg"));
    Make(QStringLiteral(".secret.png"));
    Make(QStringLiteral("readme.txt"));
    // Its name fits the mask, so only a look at the entry itself can tell that it is a folder.
    QDir(Dir.path()).mkdir(QStringLiteral("folder.png"));
    // A link to a file is listed under its own name, while the next one, whose target does not
    // exist, is left out.
    QFile::link(Dir.filePath(QStringLiteral("b.png")), Dir.filePath(QStringLiteral("link.gif")));
    QFile::link(Dir.filePath(QStringLiteral("gone")), Dir.filePath(QStringLiteral("dangling.png")));

    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(Dir.path()));
    EXPECT_EQ(list.Items(), (QStringList{"A.jpg", "b.png", "link.gif"}));
    EXPECT_EQ(list.FileName(), QString()) << "no entry is current yet";
    list.ItemIndex = 1;
    EXPECT_EQ(list.FileName(), Dir.filePath(QStringLiteral("b.png")));
}

TEST_F(FolderListReadTest, ReadsAgainOnlyWhenTheFolderChanges)
{
    Make(QStringLiteral("one/a.png"));
    Make(QStringLiteral("two/z.png"));
    const QString one = Dir.filePath(QStringLiteral("one"));
    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(one));
    // Written after the folder was read. Setting the same folder again succeeds but keeps the old
    // list; only going to another folder and back brings b.png in.
    Make(QStringLiteral("one/b.png"));
    ASSERT_TRUE(list.SetDirectory(one));
    EXPECT_EQ(list.Items(), QStringList{"a.png"}) << "the same folder is not read again";

    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("two"))));
    ASSERT_TRUE(list.SetDirectory(one));
    EXPECT_EQ(list.Items(), (QStringList{"a.png", "b.png"}));
}

TEST_F(FolderListReadTest, FoldersEqualButForCaseAreOnlyTheSameWhenTheyAreOnDisk)
{
    // Needs a file system that tells case apart. There, comparing the folders' names without
    // regard to case would wrongly keep upper.png in the list.
    Make(QStringLiteral("Pics/upper.png"));
    Make(QStringLiteral("pics/lower.png"));
    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("Pics"))));
    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("pics"))));
    EXPECT_EQ(list.Items(), QStringList{"lower.png"});
    list.ItemIndex = 0;
    EXPECT_EQ(list.FileName(), Dir.filePath(QStringLiteral("pics/lower.png")));
}

TEST_F(FolderListReadTest, AFolderThatCannotBeReadChangesNothing)
{
    Make(QStringLiteral("here/a.png"));
    FolderList list(QDir::tempPath());
    ASSERT_TRUE(list.SetDirectory(Dir.filePath(QStringLiteral("here"))));
    // Makes an entry current, so the checks below show that a failed call keeps the index as well
    // as the folder and the list.
    list.ItemIndex = 0;
    EXPECT_FALSE(list.SetDirectory(Dir.filePath(QStringLiteral("nowhere"))));
    EXPECT_FALSE(list.SetDirectory(Dir.filePath(QStringLiteral("here/a.png"))));
    EXPECT_EQ(list.Directory(), Dir.filePath(QStringLiteral("here")));
    EXPECT_EQ(list.FileName(), Dir.filePath(QStringLiteral("here/a.png")));

    // Removed after it was read: reported at the next step, not stepped in.
    ASSERT_TRUE(QDir(Dir.filePath(QStringLiteral("here"))).removeRecursively());
    // The folder is still the current one and would not be read again, yet its absence has to be
    // noticed.
    EXPECT_FALSE(list.SetDirectory(Dir.filePath(QStringLiteral("here"))));
}

} // namespace
} // namespace orrelin
