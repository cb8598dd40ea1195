// SPDX-License-Identifier: MIT
#include "FakeDesktop.h"
#include "TestSupport.h"
#include "desktop/ApplicationIcon.h"
#include "desktop/FileClipboard.h"
#include "desktop/FileManager.h"
#include "desktop/FileProperties.h"
#include "desktop/Trash.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Runs in a folder of its own, so a trash misplaced below the current folder would show.
class CurrentFolderScope {
public:
    // Previous is set in the initializer list, before the body changes folder; read any later, it
    // would hold the new folder and the destructor would restore nothing.
    explicit CurrentFolderScope(const QString &folder) : Previous(QDir::currentPath())
    {
        // The folder has to exist first, as setCurrent fails on a missing one and the test would
        // then run in the old folder.
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    ~CurrentFolderScope() { QDir::setCurrent(Previous); }
    // A copy would restore the folder a second time, at whatever moment it happened to be
    // destroyed.
    CurrentFolderScope(const CurrentFolderScope &) = delete;
    CurrentFolderScope &operator=(const CurrentFolderScope &) = delete;

private:
    QString Previous;
};

// Runs MoveToTrash against differently prepared homes and checks both outcomes: the file lies in
// the home trash with its record, or it is untouched and the result carries an error text.
TEST(FileActionsTest, TrashMovesTheFileOrLeavesItWhereItWas)
{
    enum class Home { WithDataFolder, WithoutDataFolder, UnderAFile, RelativeDataHome, FileMissing };
    const struct {
        const char *Name;
        Home Setup;
        bool Moved;
    } cases[] = {
        {"home with ~/.local/share", Home::WithDataFolder, true},
        {"home without ~/.local/share", Home::WithoutDataFolder, true},
        {"data folder cannot be made", Home::UnderAFile, false},
        {"relative XDG_DATA_HOME", Home::RelativeDataHome, false},
        {"file already gone", Home::FileMissing, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new root for each row keeps one row's trash from changing the next. It is declared
        // before the scope below, so the current folder is restored before this folder is removed.
        QTemporaryDir root;
        const QString work = root.filePath(QStringLiteral("work"));
        const CurrentFolderScope inWork(work);
        QString home = root.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        // The other rows start without ~/.local/share, so in the row "home without ~/.local/share"
        // the move succeeds only if the missing folders are made along the way.
        if (c.Setup == Home::WithDataFolder)
            QDir().mkpath(home + QStringLiteral("/.local/share"));
        // Home becomes <root>/plain/home, where plain is a regular file. No folder can be created
        // below it, whatever rights the user running the test has.
        if (c.Setup == Home::UnderAFile)
            home = test::WriteFile(root.filePath(QStringLiteral("plain")), "x") + QStringLiteral("/home");
        // XDG_DATA_HOME gets a value in one row alone. Resolved against the current folder,
        // "relative" would put a trash into work, which the check for an empty work folder would
        // notice.
        const test::EnvironmentScope env(
            {{"HOME", home.toUtf8()},
             {"XDG_DATA_HOME",
              c.Setup == Home::RelativeDataHome ? std::optional<QByteArray>("relative") : std::nullopt}});
        // The leading dash would make the bare name look like an option to a command line tool.
        const QString picture = root.filePath(QStringLiteral("pictures/-rf.png"));
        if (c.Setup != Home::FileMissing)
            test::WritePicture(picture, QSize(4, 4));

        const TrashResult result = MoveToTrash(picture);

        EXPECT_EQ(result.Moved, c.Moved);
        // The picture remains only after a failed move of a file that was there. With FileMissing,
        // Moved is false but nothing existed before, so the expected value is false as well.
        EXPECT_EQ(QFileInfo::exists(picture), !c.Moved && c.Setup != Home::FileMissing);
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (c.Moved) {
            // A trashed file is a pair under the freedesktop.org trash layout: the content in
            // files/ and a record of the same name plus .trashinfo in info/. Without the record, a
            // file manager could not tell where to restore it.
            EXPECT_EQ(result.TrashedPath, home + QStringLiteral("/.local/share/Trash/files/-rf.png"));
            EXPECT_TRUE(QFileInfo::exists(result.TrashedPath));
            EXPECT_TRUE(
                QFileInfo::exists(home + QStringLiteral("/.local/share/Trash/info/-rf.png.trashinfo")));
        } else {
            EXPECT_FALSE(result.Error.isEmpty());
        }
    }
}

// Qt 6.4's moveToTrash cannot name a file named in Latin-1: it goes to the home trash by its
// bytes, its record holding them percent-encoded, and a second of that name beside the first.
// The name Qt would make of it, with U+FFFD, lies beside it and stays.
TEST(FileActionsTest, TrashMovesAFileNamedInBytesThatAreNoUtf8)
{
    QTemporaryDir root;
    // Declared after root and therefore destroyed before it, while the folder still exists.
    const test::EmptiedAtEnd emptied(root.path());
    const QString home = root.filePath(QStringLiteral("home"));
    const test::EnvironmentScope env({{"HOME", home.toUtf8()}, {"XDG_DATA_HOME", std::nullopt}});
    const QByteArray pictures = QFile::encodeName(root.filePath(QStringLiteral("pictures")));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("pictures"))));
    const QByteArray trash = QFile::encodeName(home) + "/.local/share/Trash";
    // EF BF BD is U+FFFD in UTF-8, which is also what decoding the lone byte E9 gives. As decoded
    // text the two names look alike, so code that went through the decoded name would take this
    // file instead.
    const QByteArray twin = test::WriteRawFile(pictures, "caf\xEF\xBF\xBD.png", "twin");

    // The order matters: the second pass writes the same name again while the first file is still
    // in the trash. The clash is settled by a number before the suffix, so caf\xE9.png becomes
    // caf\xE9.2.png.
    for (const auto &[content, trashedName] :
         {std::pair{"first", "caf\xE9.png"}, std::pair{"second", "caf\xE9.2.png"}}) {
        SCOPED_TRACE(content);
        const QByteArray file = test::WriteRawFile(pictures, "caf\xE9.png", content);
        ASSERT_FALSE(file.isEmpty());
        const TrashResult result = MoveToTrash(PathFromBytes(file));
        ASSERT_TRUE(result.Moved) << result.Error.toStdString();
        // Compared as bytes, since a decoded path could show U+FFFD for the wrong file as well.
        EXPECT_EQ(PathBytes(result.TrashedPath), trash + "/files/" + trashedName);
        EXPECT_EQ(test::ReadRawFile(trash + "/files/" + trashedName), content);
        EXPECT_EQ(test::ReadRawFile(file), QByteArray()) << "gone from its folder";
        const QByteArray record = test::ReadRawFile(trash + "/info/" + trashedName + ".trashinfo");
        // Path holds the original name, so it ends in caf%E9.png in the second pass too, not in
        // .2.png. Passing "/" to toPercentEncoding keeps the separators readable. The date varies
        // from run to run, so only its key is compared.
        EXPECT_TRUE(record.startsWith("[Trash Info]\nPath=" + pictures.toPercentEncoding("/") +
                                      "/caf%E9.png\n"
                                      "DeletionDate="))
            << record.constData();
    }
    EXPECT_EQ(test::ReadRawFile(twin), "twin");
    EXPECT_EQ(QDir(QString::fromUtf8(trash + "/info")).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "no record Qt can name, and no record left half-made";

    // A missing file with such a name has to fail with an error text, just like one with an
    // ordinary name.
    const TrashResult missing = MoveToTrash(PathFromBytes(pictures + "/gone\xE9.png"));
    EXPECT_FALSE(missing.Moved);
    EXPECT_FALSE(missing.Error.isEmpty());
}

TEST(FileActionsTest, CopyDataPastesAsTheFileInFileManagers)
{
    // Space, # and % each have to be encoded: they become %20, %23 and %25. An unencoded # would
    // start a URL fragment and cut the name short.
    const QString path = QStringLiteral("/pictures/a b #1 100%.png");
    const std::unique_ptr<QMimeData> data = FileCopyData(path);
    const QByteArray uri = "file:///pictures/a%20b%20%231%20100%25.png";
    // Lines in a uri-list end in CRLF, which trimmed() removes before the comparison.
    EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).trimmed(), uri);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    // This format starts with the operation on a line of its own, followed by the URI without a
    // line end. The "0" in the KDE format below likewise says copy, not cut.
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + uri);
    EXPECT_EQ(data->data(QStringLiteral("application/x-kde-cutselection")), "0");
    EXPECT_FALSE(data->hasImage()) << "no picture given, none offered";

    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const std::unique_ptr<QMimeData> withPicture = FileCopyData(path, picture);
    // Adding the picture must not displace the file: an application that pastes files still finds
    // the URL, and one that pastes pictures finds the image.
    EXPECT_EQ(withPicture->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    ASSERT_TRUE(withPicture->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(withPicture->imageData()), picture);
}

// The uri-list carries the name's exact bytes percent-encoded, as file managers paste it.
TEST(FileActionsTest, CopyDataCarriesTheExactBytesOfTheName)
{
    const QString path = PathFromBytes("/pictures/caf\xE9 #1.png");
    const std::unique_ptr<QMimeData> data = FileCopyData(path);
    const QByteArray uri = "file:///pictures/caf%E9%20%231.png";
    EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).trimmed(), uri);
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + uri);
    // Goes the other way, from URL back to path, to show that no byte was lost. value(0) gives an
    // empty URL when the list is empty, so that case fails the comparison and does not crash.
    EXPECT_EQ(PathFromUrl(data->urls().value(0)), path);
    // A relative name is made absolute by its bytes too.
    EXPECT_TRUE(FileCopyData(PathFromBytes("caf\xE9.png"))
                    ->data(QStringLiteral("text/uri-list"))
                    .endsWith("/caf%E9.png\r\n"));
}

TEST(FileActionsTest, PropertiesDescribeTheFile)
{
    QTemporaryDir dir;
    // The & and <b> have to come back unchanged in Name, so it is plain text and any escaping is
    // left to whoever displays it.
    const QString path = test::WritePicture(dir.filePath(QStringLiteral("shots/a & <b>.png")), QSize(30, 20));
    const FileProperties properties = ReadFileProperties(path);
    EXPECT_EQ(properties.Name, u"a & <b>.png");
    EXPECT_EQ(properties.Folder, dir.filePath(QStringLiteral("shots")));
    EXPECT_EQ(properties.TypeName, u"image/png");
    EXPECT_FALSE(properties.TypeDescription.isEmpty());
    EXPECT_EQ(properties.Size, QFileInfo(path).size());
    EXPECT_EQ(properties.PictureSize, QSize(30, 20));
    EXPECT_EQ(properties.Modified, QFileInfo(path).lastModified());

    const QString text = test::WriteFile(dir.filePath(QStringLiteral("notes.png")), "not a picture");
    // The .png suffix alone gives no picture size; the content has to be readable as a picture.
    EXPECT_FALSE(ReadFileProperties(text).PictureSize.isValid());

    // Named in Latin-1 and without a suffix, the file is described from its bytes all the same.
    const test::EmptiedAtEnd emptied(dir.path());
    const QByteArray latin1 = test::WriteRawFile(dir.path(), "caf\xE9", test::ReadAll(path));
    const FileProperties named = ReadFileProperties(PathFromBytes(latin1));
    // Name is meant for display, so the undecodable byte appears as U+FFFD here, while the type,
    // size and date still come from the real file.
    EXPECT_EQ(named.Name, QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(named.TypeName, u"image/png");
    EXPECT_EQ(named.Size, QFileInfo(path).size());
    EXPECT_EQ(named.PictureSize, QSize(30, 20));
    EXPECT_TRUE(named.Modified.isValid());
}

TEST(FileActionsTest, ApplicationIconComesFromItsFileOrAPixmapsFolder)
{
    test::FakeDesktop desktop;
    const QString own = test::WritePicture(desktop.Path(QStringLiteral("icons/own.png")), QSize(16, 16));
    test::WritePicture(desktop.Path(QStringLiteral("sys2/pixmaps/old-viewer.png")), QSize(16, 16));
    // Blue sets the fallback apart from the pictures written above, which are expected to be red,
    // so one colour tells where an icon came from.
    QImage fallbackPicture(16, 16, QImage::Format_ARGB32);
    fallbackPicture.fill(Qt::blue);
    const QIcon fallback(QPixmap::fromImage(fallbackPicture));
    // Icon is the one field set, and its text decides the lookup: an absolute path names a file, a
    // bare name is searched for. An unknown name, a missing file and an empty text all end at the
    // fallback.
    const auto iconOf = [&](const QString &icon) {
        DesktopEntry entry;
        entry.Icon = icon;
        return ApplicationIcon(entry, desktop.Environment(), fallback);
    };
    // Samples the middle of the 16 by 16 icon, away from edges that scaling might blend.
    const auto colourOf = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); };

    EXPECT_EQ(colourOf(iconOf(own)), QColor(Qt::red));
    EXPECT_EQ(colourOf(iconOf(QStringLiteral("old-viewer"))), QColor(Qt::red));
    EXPECT_EQ(colourOf(iconOf(QStringLiteral("no-such-icon-anywhere"))), QColor(Qt::blue));
    EXPECT_EQ(colourOf(iconOf(desktop.Path(QStringLiteral("icons/missing.png")))), QColor(Qt::blue));
    EXPECT_EQ(colourOf(iconOf(QString())), QColor(Qt::blue));
}

} // namespace
} // namespace orrelin
