// SPDX-License-Identifier: MIT
#include "platform/Paths.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

TEST(PathsTest, SettingsFileIsNamedAfterTheExecutable)
{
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
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QString binary = program.filePath(QStringLiteral("orrelin"));
    const QString config = QStringLiteral("/home/someone/.config");
    EXPECT_EQ(SettingsLocation(binary, config), program.filePath(QStringLiteral("orrelin.ini")))
        << "a folder of its own keeps the settings beside the binary";

    test::WriteFile(program.filePath(QString::fromUtf16(SharedInstallMarker)), {});
    EXPECT_EQ(SettingsLocation(binary, config), u"/home/someone/.config/orrelin/orrelin.ini");
}

TEST(PathsTest, JoinReadsBackslashAsSeparator)
{
    EXPECT_EQ(JoinPath(QStringLiteral("/p"), QStringLiteral("Skins\\Blue")), u"/p/Skins/Blue");
    EXPECT_EQ(JoinPath(QStringLiteral("/p/"), QStringLiteral("Skins/Default")), u"/p/Skins/Default");
    EXPECT_EQ(JoinPath(QStringLiteral("/p"), QString()), u"/p");
}

TEST(PathsTest, SplitsPicturePathsAtTheLastSlash)
{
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
    test::WriteFile(dir.filePath(QStringLiteral("Skins/Blue/mouseover_Min.png")), "x");
    test::WriteFile(dir.filePath(QStringLiteral("Skins/Blue/exact.png")), "x");
    const QString root = dir.path();
    EXPECT_EQ(ResolvePathNoCase(root + QStringLiteral("/skins/BLUE/MouseOver_min.PNG")),
              root + QStringLiteral("/Skins/Blue/mouseover_Min.png"));
    EXPECT_EQ(ResolvePathNoCase(root + QStringLiteral("/Skins/Blue/exact.png")),
              root + QStringLiteral("/Skins/Blue/exact.png"));
    EXPECT_EQ(ResolvePathNoCase(root + QStringLiteral("/Skins/Blue/absent.png")),
              root + QStringLiteral("/Skins/Blue/absent.png"));
    EXPECT_EQ(ResolvePathNoCase(QString()), QString());
}

} // namespace
} // namespace orrelin
