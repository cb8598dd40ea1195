// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "app/Settings.h"
#include "app/frmMiddle.h"
#include "frames/frmTop.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <sys/mount.h>
#include <unistd.h>

namespace orrelin {
namespace {

using test::ReadAll;
using test::WriteFile;

bool IsRoot()
{
    return geteuid() == 0;
}

// A tmpfs of a few kilobytes mounted on a temporary folder while it lives; root only.
class SmallDisk {
public:
    explicit SmallDisk(const char *size)
    {
        const QByteArray options = QByteArray("size=") + size;
        Mounted =
            IsRoot() && Dir.isValid() &&
            ::mount("tmpfs", QFile::encodeName(Dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (Mounted)
            ::umount2(QFile::encodeName(Dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    [[nodiscard]] bool IsMounted() const { return Mounted; }
    [[nodiscard]] QString File(const QString &name) const { return Dir.filePath(name); }
    [[nodiscard]] bool MakeReadOnly() const
    {
        return ::mount(nullptr, QFile::encodeName(Dir.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }
    // Writes a file that takes all the room left but leaveBytes.
    void Fill(qint64 leaveBytes) const
    {
        QFile filler(File(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        if (leaveBytes > 0)
            filler.resize(std::max<qint64>(filler.size() - leaveBytes, 0));
    }

private:
    QTemporaryDir Dir;
    bool Mounted = false;
};

// What a user had in the settings file: a comment and a section of their own besides ours.
const QByteArray OldSettings = "; kept by hand\n[Placement]\nX=7\nY=8\nWidth=90\nHeight=80\n"
                               "[Skin]\nDir=Skins\\Default\n[Mine]\nNote=" +
                               QByteArray(3000, 'n') + "\n";

// Ends a middle window whose settings file is path; returns the texts of the boxes it showed.
std::vector<QString> EndWith(const QString &path)
{
    const test::ProgramFolder folder;
    StartOptions options = folder.Options();
    options.SettingsPath = path;
    const test::MessageBoxCatcher boxes;
    {
        TfrmMiddle middle(options);
        middle.PlaceWindowGroup(300, 200, 640, 480); // unlike what the file holds
        middle.SkinDir = QStringLiteral("Skins\\") + QString(1500, u'd');
    }
    std::vector<QString> texts;
    for (const auto &box : boxes.Boxes())
        texts.push_back(box.Text);
    return texts;
}

TEST(SettingsRobustnessTest, AFailedWriteLeavesTheOldFileWholeAndSaysSo)
{
    struct Case {
        const char *Name;
        bool NeedsRoot;
        // Makes the settings file at a path the case chooses unwritable; empty when it cannot.
        std::function<QString()> Prepare;
    };
    QTemporaryDir scratch;
    SmallDisk readOnly("64k"), full("64k"), nearlyFull("64k");
    const std::vector<Case> cases = {
        {"a read-only folder (permissions)", false,
         [&]() -> QString {
             if (IsRoot())
                 return {}; // permissions do not hold root back
             const QString path = WriteFile(scratch.filePath(QStringLiteral("ro/orrelin.ini")), OldSettings);
             QFile::setPermissions(scratch.filePath(QStringLiteral("ro")),
                                   QFile::ReadOwner | QFile::ExeOwner);
             return path;
         }},
        {"a read-only file (permissions)", false,
         [&]() -> QString {
             if (IsRoot())
                 return {};
             const QString path =
                 WriteFile(scratch.filePath(QStringLiteral("rofile/orrelin.ini")), OldSettings);
             QFile::setPermissions(path, QFile::ReadOwner);
             return path;
         }},
        {"a read-only file system", true,
         [&]() -> QString {
             if (!readOnly.IsMounted())
                 return {};
             const QString path = WriteFile(readOnly.File(QStringLiteral("orrelin.ini")), OldSettings);
             return readOnly.MakeReadOnly() ? path : QString();
         }},
        {"a full disk", true,
         [&]() -> QString {
             if (!full.IsMounted())
                 return {};
             const QString path = WriteFile(full.File(QStringLiteral("orrelin.ini")), OldSettings);
             full.Fill(0);
             return path;
         }},
        {"a disk with less room than the new file", true,
         [&]() -> QString {
             if (!nearlyFull.IsMounted())
                 return {};
             const QString path = WriteFile(nearlyFull.File(QStringLiteral("orrelin.ini")), OldSettings);
             nearlyFull.Fill(2048);
             return path;
         }},
        {"a folder in place of the file's folder", false,
         [&]() -> QString {
             WriteFile(scratch.filePath(QStringLiteral("plain")), "a file, not a folder");
             return scratch.filePath(QStringLiteral("plain/orrelin.ini"));
         }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = c.Prepare();
        if (path.isEmpty()) {
            // Each case runs where it can: as root the file system cases, otherwise the others.
            if (c.NeedsRoot && IsRoot())
                ADD_FAILURE() << "could not be set up";
            else
                std::cout << "[ SKIPPED  ] " << c.Name
                          << (IsRoot() ? ": root writes anyway\n" : ": needs root\n");
            continue;
        }
        const QByteArray before = ReadAll(path);
        const std::vector<QString> boxes = EndWith(path);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], QStringLiteral("Unable to write to %1.").arg(path));
        EXPECT_EQ(ReadAll(path), before) << "the old file is whole";
        // Nothing half-written is left beside it either.
        const QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : left)
            EXPECT_TRUE(name == u"orrelin.ini" || name == u"filler" || name == u"plain")
                << name.toStdString();
    }
    // Writable again, so the scratch folder can be removed.
    QFile::setPermissions(scratch.filePath(QStringLiteral("ro")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A folder name can hold line ends; stored as they are they would split the settings line and
// plant keys of their own. Such a name is used for the session but never written.
TEST(SettingsRobustnessTest, NamesThatWouldBreakTheLinesAreNotStored)
{
    const test::ProgramFolder folder;
    const test::ScreenSizeScope screen(QSize(1280, 1024));
    const QString skin = QStringLiteral("Night\n[Placement]\nX=-99999");
    const QString buttons = QStringLiteral("Set\r\nDir=Elsewhere");
    QDir().mkpath(folder.File(QStringLiteral("Skins/") + skin));
    QDir().mkpath(folder.File(QStringLiteral("Buttons/") + buttons));
    WriteFile(folder.SettingsPath(), "[Skin]\nDir=Skins\\Default\n");
    {
        const test::MessageBoxCatcher boxes;
        const auto middle = folder.Start();
        middle->PlaceWindowGroup(10, 20, 300, 200);
        middle->frmTop->DUMMY1Click(skin);
        middle->Toolbar->DUMMYITEM1Click(buttons);
        ASSERT_TRUE(test::WaitForSwitches(*middle));
        EXPECT_EQ(middle->SkinDir, QStringLiteral("Skins\\") + skin) << "the session uses it";
    }
    const QByteArray written = ReadAll(folder.SettingsPath());
    EXPECT_EQ(written,
              QByteArray("[Skin]\nDir=Skins\\Default\n[Placement]\nX=10\nY=20\nWidth=300\nHeight=200\n"
                         "[Slideshow]\nInterval=4\n"));
    const Settings settings = ReadSettings(IniFile(folder.SettingsPath()));
    EXPECT_EQ(settings.X, 10);
    EXPECT_EQ(settings.SkinDir, u"Skins\\Default");
    EXPECT_EQ(settings.ButtonSetDir, u"Buttons/Default");
}

} // namespace
} // namespace orrelin
