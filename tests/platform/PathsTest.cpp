// SPDX-License-Identifier: MIT
#include "platform/Paths.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrelin {
namespace {

// Checks the path helpers, from plain text work such as settings names, joining and splitting to
// real files in temporary folders. Many cases turn on names that are not UTF-8: PathFromBytes
// turns bytes into text, PathBytes turns that text back, and the URL, listing, opening and
// renaming helpers are expected to reach the very same bytes. One test probes Qt alone and records
// where its file API loses such a name, which is why the others build these paths with
// PathFromBytes and not with QFile::decodeName. The working folder belongs to the whole process,
// so the test that changes it puts it back.
TEST(PathsTest, SettingsFileIsNamedAfterTheExecutable)
{
    // Only what follows the last dot of the file name gives way to "ini": "a.b.c" becomes
    // "a.b.ini". The dot in the folder "v1.2" does not count, and the leading dot of ".orrelin"
    // starts no suffix, so that name is kept whole.
    const struct {
        const char *Executable;
        const char *Settings;
    } cases[] = {
        {"/opt/orrelin/orrelin", "/opt/orrelin/orrelin.ini"},
        {"/opt/orrelin/orrelin.bin", "/opt/orrelin/orrelin.ini"},
        {"/opt/v1.2/orrelin", "/opt/v1.2/orrelin.ini"},
        {"/opt/x/.orrelin", "/opt/x/.orrelin.ini"},
        {"/opt/x/a.b.c", "/opt/x/a.b.ini"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SettingsPathFor(QString::fromUtf8(c.Executable)), QString::fromUtf8(c.Settings))
            << c.Executable;
}

TEST(PathsTest, SharedInstallKeepsSettingsInTheUsersConfigFolder)
{
    // Binary and config folder are the same in both calls below; only a marker file in the
    // program's folder changes the answer. The binary itself is never created, so its path is
    // enough.
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QString binary = program.filePath(QStringLiteral("orrelin"));
    const QString config = QStringLiteral("/home/someone/.config");
    EXPECT_EQ(SettingsLocation(binary, config), program.filePath(QStringLiteral("orrelin.ini")))
        << "a folder of its own keeps the settings beside the binary";

    // The marker is written empty: that it exists decides, not what it holds.
    test::WriteFile(program.filePath(QString::fromUtf16(SharedInstallMarker)), {});
    EXPECT_EQ(SettingsLocation(binary, config), u"/home/someone/.config/orrelin/orrelin.ini");
}

TEST(PathsTest, JoinReadsBackslashAsSeparator)
{
    // The literal holds a single backslash, which has to become a slash to name a folder here.
    EXPECT_EQ(JoinPath(QStringLiteral("/p"), QStringLiteral("Skins\\Blue")), u"/p/Skins/Blue");
    // A folder that already ends in a slash must not get a second one.
    EXPECT_EQ(JoinPath(QStringLiteral("/p/"), QStringLiteral("Skins/Default")), u"/p/Skins/Default");
    // Joining an empty name gives the folder back with no slash added.
    EXPECT_EQ(JoinPath(QStringLiteral("/p"), QString()), u"/p");
}

TEST(PathsTest, SplitsPicturePathsAtTheLastSlash)
{
    // Unlike in JoinPath, a backslash or colon here is an ordinary character of a Unix file name,
    // so "a:b\c.png" stays in one piece. A file in the root keeps "/" as its folder, while a bare
    // name has an empty one; the two must stay distinct.
    const struct {
        const char *Path, *Folder, *Name;
    } cases[] = {
        {"/home/a/b.png", "/home/a", "b.png"},
        {"/b.png", "/", "b.png"},
        {"b.png", "", "b.png"},
        {"/home/a:b\\c.png", "/home", "a:b\\c.png"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const PathParts parts = SplitPicturePath(QString::fromUtf8(c.Path));
        EXPECT_EQ(parts.Folder, QString::fromUtf8(c.Folder)) << c.Path;
        EXPECT_EQ(parts.Name, QString::fromUtf8(c.Name)) << c.Path;
    }
}

TEST(PathsTest, ResolvesEachComponentWithoutRegardToCase)
{
    QTemporaryDir dir;
    const test::EmptiedAtEnd emptied(dir.path());
    // The names on disk mix upper and lower case, so a result can be told from both the request
    // and a plain lowercasing of it.
    test::WriteFile(dir.filePath(QStringLiteral("Skins/Blue/mouseover_Min.png")), "x");
    test::WriteFile(dir.filePath(QStringLiteral("Skins/Blue/exact.png")), "x");
    const QString root = dir.path();
    // Two folders and the file name all differ in case from the disk; the answer must carry the
    // spelling found on disk for each of them.
    EXPECT_EQ(ResolvePathNoCase(root + QStringLiteral("/skins/BLUE/MouseOver_min.PNG")),
              root + QStringLiteral("/Skins/Blue/mouseover_Min.png"));
    EXPECT_EQ(ResolvePathNoCase(root + QStringLiteral("/Skins/Blue/exact.png")),
              root + QStringLiteral("/Skins/Blue/exact.png"));
    // With no match for the last component the path comes back as it was asked for, not empty.
    EXPECT_EQ(ResolvePathNoCase(root + QStringLiteral("/Skins/Blue/absent.png")),
              root + QStringLiteral("/Skins/Blue/absent.png"));
    EXPECT_EQ(ResolvePathNoCase(QString()), QString());
}

// What Qt 6.4 keeps of a file named in Latin-1 when the locale is UTF-8: nothing that names
// it. The program goes round each of these; should one start to pass, Qt has changed.
TEST(QtFileNamesTest, ANameThatIsNoUtf8IsLostInQtsFileApi)
{
    QTemporaryDir dir;
    // Locals are destroyed in reverse order, so this one goes before dir does. That order counts
    // here, since Qt's own listing does not see the file written next.
    const test::EmptiedAtEnd emptied(dir.path());
    // In UTF-8 the byte E9 opens a three-byte sequence, and the dot after it cannot continue one,
    // so the name is invalid. The full path comes back as bytes, empty if the file could not be
    // written.
    const QByteArray bytes = test::WriteRawFile(dir.path(), "caf\xE9.png", "picture");
    ASSERT_FALSE(bytes.isEmpty());

    const QString decoded = QFile::decodeName(bytes);
    EXPECT_TRUE(decoded.endsWith(QStringLiteral("caf\uFFFD.png"))) << "the byte becomes U+FFFD";
    // U+FFFD is encoded as the three bytes EF BF BD where the single byte E9 stood, so the name
    // now points to a different file.
    EXPECT_NE(QFile::encodeName(decoded), bytes) << "and does not come back";
    EXPECT_FALSE(QFileInfo::exists(decoded));
    EXPECT_FALSE(QFile(decoded).open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "the listing leaves it out";
    EXPECT_FALSE(QDirIterator(dir.path(), QDir::Files).hasNext());
    EXPECT_EQ(QUrl::fromLocalFile(decoded).toEncoded(),
              QUrl::fromLocalFile(dir.path()).toEncoded() + "/caf%EF%BF%BD.png");
    // What the program builds on: a URL keeps a percent-encoded byte, and Qt reads a file it
    // is handed open.
    EXPECT_TRUE(QUrl::fromEncoded("file:///p/caf%E9.png").toEncoded().endsWith("caf%E9.png"));
    // So is the text of an absolute path taken apart without the file system; a relative one
    // is made absolute through the system's bytes, and loses the byte.
    const QString kept = PathFromBytes("caf\xE9.png");
    // An absolute path needs no look at the working folder, so the three calls here only cut text
    // and the held byte survives.
    EXPECT_EQ(QFileInfo(QStringLiteral("/p/") + kept).absoluteFilePath(), QStringLiteral("/p/") + kept);
    EXPECT_EQ(QFileInfo(QStringLiteral("/p/") + kept).fileName(), kept);
    EXPECT_EQ(QFileInfo(QStringLiteral("/p/") + kept).absolutePath(), QStringLiteral("/p"));
    EXPECT_NE(QFileInfo(kept).absoluteFilePath(), QDir::currentPath() + u'/' + kept);
    // cleanPath also works on text alone: "." is dropped and "q/.." cancels out, leaving "/p/" and
    // the untouched name.
    EXPECT_EQ(QDir::cleanPath(QStringLiteral("/p/./q/../") + kept), QStringLiteral("/p/") + kept);
    // The system call takes the bytes as they are, so the file opens although Qt cannot name it.
    // AutoCloseHandle then passes ownership of the descriptor to the QFile, which closes it.
    const int fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
    QFile opened;
    ASSERT_TRUE(opened.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(opened.readAll(), "picture");

    // A launched program gets each argument as UTF-8 text, even the path that keeps the byte.
    QProcess echo;
    // After -c and the script, the next argument becomes $0, so "sh" fills that place and the path
    // arrives as $1. printf %s adds no line end, which would make the output differ for the wrong
    // reason.
    echo.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\""),
                                           QStringLiteral("sh"), PathFromBytes(bytes)});
    ASSERT_TRUE(echo.waitForFinished());
    EXPECT_NE(echo.readAllStandardOutput(), bytes);
}

// Byte strings that are and are not UTF-8, each with the text it must be held as (null: the
// bytes that are no UTF-8 are kept one by one).
TEST(PathsTest, EveryByteStringIsHeldAndGivenBackExactly)
{
    // The invalid rows each break a different rule of UTF-8. C0 AF and E0 80 AF are long spellings
    // of 2F, the slash; ED B2 80 would be the surrogate U+DC80; F4 90 80 80 would be U+110000, one
    // past the last code point. A genuine U+FFFD is valid text and must not be taken for a lost
    // byte.
    const struct {
        const char *Name;
        QByteArray Bytes;
        const char16_t *Text;
    } cases[] = {
        {"ascii", "/p/a.png", u"/p/a.png"},
        {"utf-8", "/p/caf\xC3\xA9.png", u"/p/café.png"},
        {"four-byte utf-8", "/p/\xF0\x9F\x98\x80.png", u"/p/\U0001F600.png"},
        {"U+FFFD itself", "/p/\xEF\xBF\xBD", u"/p/\uFFFD"},
        {"latin-1", "/p/caf\xE9.png", nullptr},
        {"two stray bytes", "d\xFF\xFE.png", nullptr},
        {"lead byte before ascii", "e\xC3(.png", nullptr},
        {"sequence cut at the end", "a\xE2\x82", nullptr},
        {"overlong slash", "\xC0\xAF", nullptr},
        {"overlong three bytes", "\xE0\x80\xAF", nullptr},
        {"encoded surrogate", "\xED\xB2\x80", nullptr},
        {"above U+10FFFF", "\xF4\x90\x80\x80", nullptr},
        {"continuation alone", "\x80", nullptr},
        {"utf-8 then stray", "\xC3\xA9\xE9", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = PathFromBytes(c.Bytes);
        EXPECT_EQ(PathBytes(path), c.Bytes);
        // The answer must be yes for exactly the rows that are valid UTF-8, including the one that
        // holds a real U+FFFD.
        EXPECT_EQ(NameableByQt(path), c.Text != nullptr);
        if (c.Text) {
            EXPECT_EQ(path, QString::fromUtf16(c.Text));
            EXPECT_EQ(PathForDisplay(path), path);
        } else {
            // Qt's round trip ends in the bytes of U+FFFD, which are valid UTF-8. Were the held
            // text equal to that, two different files would share one path.
            EXPECT_NE(PathFromBytes(QFile::encodeName(QFile::decodeName(c.Bytes))), path)
                << "differs from what Qt makes of it";
            // The held form is for finding the file; the text shown to the user has U+FFFD in its
            // place.
            EXPECT_TRUE(PathForDisplay(path).contains(QChar::ReplacementCharacter));
        }
    }

    // Any bytes at all, seeded so a failure repeats.
    QRandomGenerator random(20261218);
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive, so lengths run from 1 to 11.
        QByteArray bytes(int(random.bounded(1, 12)), '\0');
        // Values run from 1 to 255. Zero is left out because no Unix file name can contain it.
        for (char &b : bytes)
            b = char(random.bounded(1, 256));
        // The first failure ends the test, and the hex text shows bytes that could not be printed.
        ASSERT_EQ(PathBytes(PathFromBytes(bytes)), bytes) << bytes.toHex().constData();
    }
}

TEST(PathsTest, FileUrlsCarryTheExactBytes)
{
    // "#", "?" and "%" have a meaning of their own in a URL, so they must be escaped as %23, %3F
    // and %25 or the name would be cut short or misread. The last row mixes a valid é, written
    // %C3%A9, with a stray byte, written %E9, in one name.
    const struct {
        QByteArray Bytes;
        QByteArray Url;
    } cases[] = {
        {"/p/caf\xE9.png", "file:///p/caf%E9.png"},
        {"/p/a b #1 100%.png", "file:///p/a%20b%20%231%20100%25.png"},
        {"/p/caf\xC3\xA9 \xE9?.png", "file:///p/caf%C3%A9%20%E9%3F.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Url.constData());
        const QString path = PathFromBytes(c.Bytes);
        EXPECT_EQ(FileUrl(path).toEncoded(), c.Url);
        EXPECT_EQ(PathFromUrl(QUrl::fromEncoded(c.Url)), path);
        // Dragging and the clipboard hand files over as text/uri-list, so the byte has to survive
        // that form as well. The list ends its lines with a line break, hence the trimming.
        QMimeData data;
        data.setUrls({FileUrl(path)});
        EXPECT_EQ(data.data(QStringLiteral("text/uri-list")).trimmed(), c.Url);
    }
    // A URL that is no local file gives an empty path rather than the path part of the web
    // address.
    EXPECT_EQ(PathFromUrl(QUrl(QStringLiteral("https://example.org/a.png"))), QString());
    // The host "localhost" means this machine, so it is read like a URL with no host.
    EXPECT_EQ(PathFromUrl(QUrl::fromEncoded("file://localhost/p/caf%E9.png")),
              PathFromBytes("/p/caf\xE9.png"));
}

TEST(PathsTest, AbsolutePathsKeepTheBytes)
{
    QTemporaryDir dir;
    const test::EmptiedAtEnd emptied(dir.path());
    // The folder's own name is not UTF-8 either, so it is made and entered with system calls on
    // bytes.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\xE9t\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // Read before the change of folder, while the working folder still has a name Qt can hold.
    const QString previous = QDir::currentPath();
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const QString cafe = PathFromBytes("caf\xE9.png");
    const QString here = PathFromBytes(folder);
    EXPECT_EQ(AbsolutePath(cafe), here + u'/' + cafe);
    // No folder "sub" exists, so "sub/.." has to cancel out as text instead of being looked up on
    // disk.
    EXPECT_EQ(AbsolutePath(QStringLiteral("./sub/../") + cafe), here + u'/' + cafe);
    EXPECT_EQ(AbsolutePath(QStringLiteral("/p/q/../") + cafe), QStringLiteral("/p/") + cafe);
    // An empty path stays empty and does not turn into the working folder.
    EXPECT_EQ(AbsolutePath(QString()), QString());
    // The checks since chdir are all EXPECT, which do not leave the test, so this line is reached
    // even when one fails and later tests start in the usual folder.
    QDir::setCurrent(previous);
}

TEST(PathsTest, ArgumentsAreReadFromTheirBytes)
{
    // The count of 4 includes the program's name, which is left out of the result. "--" is passed
    // on like any other argument.
    const char *argv[] = {"orrelin", "/p/caf\xE9.png", "--", "\xC3\xA9.png"};
    EXPECT_EQ(ArgumentsFromBytes(4, argv),
              (QStringList{PathFromBytes("/p/caf\xE9.png"), QStringLiteral("--"), QStringLiteral("é.png")}));
}

// Beside it lies the name Qt would make of it, with U+FFFD in place of the byte, so that a
// path that fell back on Qt's names would list, find or open the wrong file.
TEST(PathsTest, AFileNamedInLatin1IsFoundListedAndOpenedByItsBytes)
{
    QTemporaryDir dir;
    const test::EmptiedAtEnd emptied(dir.path());
    ASSERT_FALSE(test::WriteRawFile(dir.path(), "caf\xE9.png", "latin-1").isEmpty());
    ASSERT_FALSE(test::WriteRawFile(dir.path(), "caf\xEF\xBF\xBD.png", "replacement").isEmpty());
    // A folder beside the files, to show that ListFiles leaves folders out and KindOf tells them
    // apart.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.path() + u'/' + PathFromBytes("caf\xE9.png");

    // A folder listing comes in no fixed order, so it is sorted before the comparison.
    QStringList names = ListFiles(dir.path());
    names.sort();
    EXPECT_EQ(names, (QStringList{PathFromBytes("caf\xE9.png"), QStringLiteral("caf\uFFFD.png")}));
    EXPECT_EQ(KindOf(path), PathKind::File);
    EXPECT_EQ(KindOf(dir.path() + QStringLiteral("/folder")), PathKind::Folder);
    EXPECT_EQ(KindOf(dir.path() + QStringLiteral("/none")), PathKind::Missing);
    // "folder/.." goes through a folder that exists and has to vanish from the result. The
    // temporary folder may itself lie behind a link, so the expected path starts from its
    // canonical form.
    EXPECT_EQ(CanonicalPath(dir.path() + QStringLiteral("/folder/../") + PathFromBytes("caf\xE9.png")),
              QFileInfo(dir.path()).canonicalFilePath() + u'/' + PathFromBytes("caf\xE9.png"));
    QFile file;
    ASSERT_TRUE(OpenForReading(file, path));
    EXPECT_EQ(file.readAll(), "latin-1");
    QFile named;
    ASSERT_TRUE(OpenForReading(named, dir.path() + QStringLiteral("/caf\uFFFD.png")));
    EXPECT_EQ(named.readAll(), "replacement");
    EXPECT_EQ(named.fileName(), dir.path() + QStringLiteral("/caf\uFFFD.png")) << "named, for its suffix";
    QFile missing;
    // E8 differs from the existing name by one byte; if both were reduced to U+FFFD, the wrong
    // file would open here.
    EXPECT_FALSE(OpenForReading(missing, dir.path() + u'/' + PathFromBytes("caf\xE8.png")));
    EXPECT_FALSE(missing.isOpen());
}

TEST(PathsTest, ARenameNeverTakesThePlaceOfAnotherFile)
{
    // Error is the errno value expected from RenameFile, with 0 for success. The link row is there
    // because the system's plain rename reports success and does nothing when both names belong to
    // the same file. Renames by case alone assume a file system that tells "a.png" from "A.png".
    const struct {
        const char *Case;
        QByteArray From;
        QByteArray To;
        int Error;
    } cases[] = {
        {"a free name", "a.png", "b.png", 0},
        {"a name that is taken", "a.png", "taken.png", EEXIST},
        {"a second name of the same file", "a.png", "link.png", EEXIST},
        {"a file that has gone", "gone.png", "b.png", ENOENT},
        {"from bytes that are no UTF-8", "caf\xE9.png", "cafe.png", 0},
        {"to bytes that are no UTF-8", "a.png", "d\xE9.png", 0},
        {"case alone, to a free name", "a.png", "A.png", 0},
        {"case alone, where another file has that name", "taken.png", "Taken.png", EEXIST},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        // Each case gets a fresh folder, since a rename that succeeds changes what the next one
        // would find.
        QTemporaryDir dir;
        const test::EmptiedAtEnd emptied(dir.path());
        for (const QByteArray &name : {QByteArray("a.png"), QByteArray("caf\xE9.png")})
            ASSERT_FALSE(test::WriteRawFile(dir.path(), name, "moved").isEmpty());
        ASSERT_FALSE(test::WriteRawFile(dir.path(), "taken.png", "taken").isEmpty());
        ASSERT_FALSE(test::WriteRawFile(dir.path(), "Taken.png", "Taken").isEmpty());
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        // A hard link: two names for one file, with neither being the original.
        ASSERT_EQ(::link(folder + "a.png", folder + "link.png"), 0);
        const QString from = dir.path() + u'/' + PathFromBytes(c.From);
        const QString to = dir.path() + u'/' + PathFromBytes(c.To);
        // Taken before the rename, so that a refusal can be shown to have left the target alone.
        const QByteArray before = test::ReadRawFile(folder + c.To);

        EXPECT_EQ(RenameFile(from, to), c.Error);
        if (c.Error == 0) {
            // Both files that the successful rows rename hold "moved", so this text proves the
            // content went along.
            EXPECT_EQ(test::ReadRawFile(folder + c.To), "moved");
            EXPECT_EQ(KindOf(from), PathKind::Missing);
        } else {
            EXPECT_EQ(test::ReadRawFile(folder + c.To), before) << "left as it was";
            // One comparison covers both refusals: with EEXIST the source must still be a file,
            // with ENOENT there was none to keep.
            EXPECT_EQ(KindOf(from) == PathKind::File, c.Error != ENOENT);
        }
    }
}

} // namespace
} // namespace orrelin
