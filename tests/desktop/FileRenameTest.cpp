// SPDX-License-Identifier: MIT
#include "desktop/FileRename.h"

#include "TestSupport.h"
#include "desktop/RenameDialog.h"
#include "platform/Paths.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrelin {
namespace {

// Exercises renaming from the inside out: first the helpers that work on names alone, then
// RenameInPlace on real files in temporary folders, then RenameDialog driven by key strokes. The
// file tests look at both the returned Path and Error and the folder afterwards, so a result that
// disagrees with the disk fails. Names are often compared as bytes, because a file name need not
// be UTF-8 and its text form can hide a difference.
TEST(FileRenameTest, ThePartBeforeTheExtensionIsWhatTypingReplaces)
{
    const struct {
        const char *Name;
        const char *Stem;
    } cases[] = {
        {"photo.jpg", "photo"},
        {"archive.tar.gz", "archive.tar"},
        {"no extension", "no extension"},
        {".hidden", ".hidden"},
        {".hidden.png", ".hidden"},
        {"ends with a dot.", "ends with a dot"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        // The length cuts at the last dot, unless that dot opens the name: "archive.tar.gz" gives
        // 11 and leaves "archive.tar", while ".hidden" and ".hidden.png" both give 7.
        EXPECT_EQ(name.left(NameStemLength(name)), QString::fromUtf8(c.Stem)) << c.Name;
    }
}

TEST(FileRenameTest, AReplacementCharacterStandsAgainForTheByteItShowed)
{
    // A byte that is no UTF-8 is shown as U+FFFD. In the first case one such mark is left for one
    // such byte, so E9 returns to its place before "-2". Where the counts differ, as with one mark
    // for two bytes, the mark is written as its own UTF-8 form, EF BF BD.
    const struct {
        QByteArray Original;
        QString Edited;
        QByteArray Meant;
    } cases[] = {
        {"caf\xE9.jpg", QStringLiteral("caf\uFFFD-2.jpg"), "caf\xE9-2.jpg"},
        {"\xE9t\xE9.jpg", QStringLiteral("\uFFFDt\uFFFD 2.jpg"), "\xE9t\xE9 2.jpg"},
        // One of two typed away: which is which cannot be told, so the text is taken as it stands.
        {"\xE9t\xE9.jpg", QStringLiteral("t\uFFFD.jpg"), "t\xEF\xBF\xBD.jpg"},
        {"caf\xE9.jpg", QStringLiteral("cafe.jpg"), "cafe.jpg"},
        // A name that is UTF-8 throughout keeps a U+FFFD typed into it.
        {"plain.jpg", QStringLiteral("odd\uFFFD.jpg"), "odd\xEF\xBF\xBD.jpg"},
        // A real U+FFFD beside a byte that is no UTF-8: each comes back as it was.
        {"\xEF\xBF\xBD\xE9.jpg", QStringLiteral("\uFFFD\uFFFD!.jpg"), "\xEF\xBF\xBD\xE9!.jpg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Original.toStdString());
        EXPECT_EQ(PathBytes(NameFromEdited(PathFromBytes(c.Original), c.Edited)), c.Meant);
    }
}

// Makes a folder refuse changes for as long as it lives: by its mode, or for root, whom no mode
// stops, by the immutable flag. Skipped is set where neither can be had.
class UnwritableFolder {
public:
    // A path that does not exist only sets Skipped, which lets a caller that wants no lock still
    // construct one.
    explicit UnwritableFolder(const QString &folder) : Path(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            // Mode 0555 keeps reading and searching but takes writing away, so entries can be
            // listed and not added, removed or renamed.
            Skipped = ::chmod(Path.constData(), 0555) != 0;
            return;
        }
        // The descriptor stays open for the object's lifetime, since the destructor needs it to
        // take the flag off again.
        Fd = ::open(Path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // Not every file system supports inode flags. If only the ioctl fails, Fd is still open
        // and the destructor closes it.
        if (Fd < 0 || ::ioctl(Fd, FS_IOC_GETFLAGS, &flags) != 0) {
            Skipped = true;
            return;
        }
        // FS_IOC_SETFLAGS replaces the whole set, so the new flag is added to those just read.
        // Root can still be refused here, for instance in a container without the needed
        // capability.
        flags |= FS_IMMUTABLE_FL;
        Skipped = ::ioctl(Fd, FS_IOC_SETFLAGS, &flags) != 0;
    }
    ~UnwritableFolder()
    {
        // No descriptor means the mode was used, or that root could not open the folder. Write
        // permission has to come back before the folder's contents can be deleted.
        if (Fd < 0) {
            ::chmod(Path.constData(), 0755);
            return;
        }
        int flags = 0;
        // The flags are read afresh and only the immutable bit is cleared. Left set, it would keep
        // even root from emptying the folder.
        if (::ioctl(Fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(Fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(Fd);
    }
    // A copy would close the same descriptor twice and lift the lock while the other object still
    // counted on it.
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    bool Skipped = false;

private:
    QByteArray Path;
    // Stays -1 when the folder is locked by its mode; the destructor chooses how to undo the lock
    // by this.
    int Fd = -1;
};

TEST(FileRenameTest, ARenameThatCannotBeDoneSaysWhyAndLeavesEveryFileAsItWas)
{
    enum class Folder { Writable, Unwritable };
    const struct {
        const char *Case;
        QString From;
        // The null character case passes a length of 6 (b, the null, then .png), as reading up to
        // a terminator would yield just "b". The 300 letters exceed the 255 bytes that Linux file
        // systems commonly allow for a name.
        QString To;
        Folder Where;
        // May hold %1 for the folder, whose path is not known until the case runs.
        QString Error;
    } cases[] = {
        {"empty", QStringLiteral("a.png"), QString(), Folder::Writable,
         QStringLiteral("A file name cannot be empty.")},
        {"spaces alone", QStringLiteral("a.png"), QStringLiteral("   "), Folder::Writable,
         QStringLiteral("A file name cannot be empty.")},
        {"a slash", QStringLiteral("a.png"), QStringLiteral("sub/b.png"), Folder::Writable,
         QStringLiteral("A file name cannot contain \"/\".")},
        {"a null character", QStringLiteral("a.png"), QString::fromUtf16(u"b\0.png", 6), Folder::Writable,
         QStringLiteral("A file name cannot contain \"/\".")},
        {"the folder itself", QStringLiteral("a.png"), QStringLiteral("."), Folder::Writable,
         QStringLiteral("\".\" names a folder, not a file.")},
        {"the folder above", QStringLiteral("a.png"), QStringLiteral(".."), Folder::Writable,
         QStringLiteral("\"..\" names a folder, not a file.")},
        {"a name that is taken", QStringLiteral("a.png"), QStringLiteral("taken.png"), Folder::Writable,
         QStringLiteral("A file named taken.png is already in this folder; nothing was renamed.")},
        {"a taken name that is no UTF-8", QStringLiteral("a.png"), PathFromBytes("caf\xE9.png"),
         Folder::Writable,
         QStringLiteral("A file named caf\uFFFD.png is already in this folder; nothing was renamed.")},
        {"a file that has gone", QStringLiteral("gone.png"), QStringLiteral("b.png"), Folder::Writable,
         QStringLiteral("Cannot rename gone.png: it is no longer in its folder.")},
        {"a name too long", QStringLiteral("a.png"), QString(300, u'n'), Folder::Writable,
         QStringLiteral("Cannot rename a.png: the new name is too long.")},
        {"a folder that cannot be written", QStringLiteral("a.png"), QStringLiteral("b.png"),
         Folder::Unwritable, QStringLiteral("Cannot rename a.png: the folder %1 cannot be written.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        QTemporaryDir dir;
        const test::EmptiedAtEnd emptied(dir.path());
        const QString folder = dir.filePath(QStringLiteral("pictures"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Each file contains its own name, so a file that was overwritten by another can be told
        // by its content.
        for (const QByteArray &name :
             {QByteArray("a.png"), QByteArray("taken.png"), QByteArray("caf\xE9.png")})
            ASSERT_FALSE(test::WriteRawFile(folder, name, name).isEmpty());
        const QString from = folder + u'/' + c.From;
        // Declared after dir and emptied, so it is destroyed before them and the folder can be
        // changed again when they clean up. The other cases point it at "none", which is never
        // created, and ignore the Skipped that results.
        UnwritableFolder locked(c.Where == Folder::Unwritable ? folder
                                                              : dir.filePath(QStringLiteral("none")));
        // GTEST_SKIP leaves the whole test, not just this round of the loop. The unwritable case
        // stands last in the table so that the others have run by then; a case added after it
        // could be lost.
        if (c.Where == Folder::Unwritable && locked.Skipped)
            GTEST_SKIP() << "no way to make a folder unwritable here";

        const RenameResult result = RenameInPlace(from, c.To);
        // arg() is called only where there is a %1 to fill, since Qt warns about a missing
        // placeholder.
        EXPECT_EQ(result.Error, c.Error.contains(u"%1") ? c.Error.arg(folder) : c.Error);
        EXPECT_TRUE(result.Path.isEmpty());
        QStringList names = ListFiles(folder);
        names.sort();
        // The same three names must remain in every case, which also rules out a stray new file.
        // Sorting is needed because the order of a folder listing is not relied on.
        EXPECT_EQ(names, (QStringList{QStringLiteral("a.png"), PathFromBytes("caf\xE9.png"),
                                      QStringLiteral("taken.png")}));
        EXPECT_EQ(test::ReadRawFile(QFile::encodeName(folder) + "/taken.png"), "taken.png");
    }
}

TEST(FileRenameTest, ARenameKeepsTheFileInItsFolderUnderItsNewName)
{
    // Covers a change of case alone, characters a shell would treat specially, and both directions
    // between encodings: typing U+00E9 turns the single byte E9 into C3 A9, while a name made by
    // PathFromBytes brings E9 back unchanged.
    const struct {
        QByteArray From;
        QString To;
        QByteArray Renamed;
    } cases[] = {
        {"a.png", QStringLiteral("holiday.png"), "holiday.png"},
        {"a.png", QStringLiteral("A.png"), "A.png"},
        {"a.png", QStringLiteral("sp ace's & \"q\".png"), "sp ace's & \"q\".png"},
        {"caf\xE9.png", QStringLiteral("caf\u00E9.png"), "caf\xC3\xA9.png"},
        {"a.png", PathFromBytes("caf\xE9.png"), "caf\xE9.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Renamed.toStdString());
        QTemporaryDir dir;
        const test::EmptiedAtEnd emptied(dir.path());
        ASSERT_FALSE(test::WriteRawFile(dir.path(), c.From, "picture").isEmpty());
        const QString from = dir.path() + u'/' + PathFromBytes(c.From);
        const RenameResult result = RenameInPlace(from, c.To);
        EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
        EXPECT_EQ(PathBytes(result.Path), QFile::encodeName(dir.path()) + '/' + c.Renamed);
        EXPECT_EQ(test::ReadRawFile(PathBytes(result.Path)), "picture");
        // One entry left shows that the file was moved and not copied under a second name.
        EXPECT_EQ(ListFiles(dir.path()).size(), 1);
    }
    // The same name: nothing to do, and nothing to say.
    QTemporaryDir dir;
    const QString same = test::WriteFile(dir.filePath(QStringLiteral("same.png")), "picture");
    const RenameResult result = RenameInPlace(same, QStringLiteral("same.png"));
    // Path and Error both empty is a third outcome beside success and refusal, so a caller must
    // not take an empty Path alone as a failure.
    EXPECT_TRUE(result.Path.isEmpty());
    EXPECT_TRUE(result.Error.isEmpty());
}

TEST(FileRenameTest, TheDialogSelectsTheNameBeforeItsExtensionAndStaysOpenWhileARenameIsRefused)
{
    QTemporaryDir dir;
    const QString path = test::WriteFile(dir.filePath(QStringLiteral("photo.2024.jpg")), "picture");
    test::WriteFile(dir.filePath(QStringLiteral("taken.jpg")), "taken");
    RenameDialog dialog(path, nullptr);
    QStringList renamed;
    dialog.Renamed = [&](const QString &to) { renamed.append(to); };
    dialog.show();
    // Focus and key strokes need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = dialog.NameEdit();
    EXPECT_EQ(edit->text(), u"photo.2024.jpg");
    // Only the last dot counts, so the year is selected too, and typing "taken" over it gives the
    // name of the other file.
    EXPECT_EQ(edit->selectedText(), u"photo.2024");
    EXPECT_TRUE(edit->hasFocus());

    // Typing replaces the selection and keeps the extension.
    QTest::keyClicks(edit, QStringLiteral("taken"));
    EXPECT_EQ(edit->text(), u"taken.jpg");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Problem(), u"A file named taken.jpg is already in this folder; nothing was renamed.");
    EXPECT_TRUE(renamed.isEmpty());
    EXPECT_EQ(test::ReadRawFile(QFile::encodeName(dir.filePath(QStringLiteral("taken.jpg")))), "taken");

    edit->setText(QStringLiteral("holiday.jpg"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Exactly one entry: the refused attempt did not call Renamed, and the accepted one passed the
    // full new path.
    EXPECT_EQ(renamed, QStringList{dir.filePath(QStringLiteral("holiday.jpg"))});
    EXPECT_EQ(KindOf(path), PathKind::Missing);
    EXPECT_EQ(KindOf(dir.filePath(QStringLiteral("holiday.jpg"))), PathKind::File);
}

} // namespace
} // namespace orrelin
