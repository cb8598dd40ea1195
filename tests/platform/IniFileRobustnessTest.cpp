// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace orrelin {
namespace {

using test::ReadAll;
using test::WriteFile;

// Puts IniFile through awkward text, awkward paths and awkward timing: names and values that would
// break the line format, paths that lead to no regular file, and two threads saving to one path.
// Changes are made with WriteString and carried to disk by UpdateFile. What was saved is then
// compared byte for byte through ReadAll, so the checks do not depend on IniFile reading back its
// own output.
TEST(IniFileRobustnessTest, RefusesWhatWouldBreakALine)
{
    const QTemporaryDir dir;
    const QString path = WriteFile(dir.filePath(QStringLiteral("a.ini")), "[S]\nK=old\n");
    const struct {
        const char *Name;
        QString Section, Key, Value;
    } cases[] = {
        {"line feed in the value", QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new\n[S]\nK=x")},
        {"carriage return in the value", QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\rb")},
        {"NUL in the value", QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a") + QChar(0) + u'b'},
        {"line feed in the key", QStringLiteral("S"), QStringLiteral("K\nL"), QStringLiteral("v")},
        {"equals sign in the key", QStringLiteral("S"), QStringLiteral("K=L"), QStringLiteral("v")},
        {"line feed in the section", QStringLiteral("S\n[T"), QStringLiteral("K"), QStringLiteral("v")},
        {"bracket in the section", QStringLiteral("S]x"), QStringLiteral("K"), QStringLiteral("v")},
    };
    for (const auto &c : cases) {
        // A new object for each case, so that nothing from one refusal can carry over into the
        // next.
        IniFile ini(path);
        EXPECT_FALSE(ini.WriteString(c.Section, c.Key, c.Value)) << c.Name;
        // A refused change does not make the save fail. The save succeeds and the old bytes must
        // still be there.
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ReadAll(path), QByteArray("[S]\nK=old\n")) << c.Name;
    }
    // What fits on a line is written as it stands, odd characters and all.
    IniFile ini(path);
    // An equals sign is refused in a key but allowed in a value, because the key ends at the first
    // one on the line.
    EXPECT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a=b;[c]\t\\d")));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(path), QByteArray("[S]\nK=a=b;[c]\t\\d\n"));
}

// A fifo waits for a writer that never comes, a device never ends: neither is read.
TEST(IniFileRobustnessTest, ReadsOnlyRegularFiles)
{
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    // Mode 0600 lets the owner read the fifo, so the defaults expected below do not come from a
    // lack of permission.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath(QStringLiteral("zero.ini"));
    // QFile::link makes a symbolic link on Unix, so what counts is the file the path leads to, not
    // the link itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &path : {fifo, device, folder}) {
        const IniFile ini(path);
        EXPECT_TRUE(ini.SectionNames().isEmpty()) << path.toStdString();
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 5), 5);
    }
}

// Two programs ending together each replace the file whole: a reader at any moment sees one
// of the two versions, never a mixture or a cut.
TEST(IniFileRobustnessTest, WritersAtOnceEachLeaveAWholeFile)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.ini"));
    // Lies between the two values that a writer sets. This makes the file long enough for a save
    // in pieces to be caught halfway, with X and Last disagreeing or the end missing.
    const QByteArray padding(20000, 'p');
    const auto versionOf = [&](char who) {
        return QByteArray("[Placement]\nX=") + who + "\n[Pad]\nP=" + padding + "\n[End]\nLast=" + who + "\n";
    };
    WriteFile(path, versionOf('0'));

    // The flag and the counters are shared between threads, hence atomic. The threads only count;
    // the expectations are checked after they have been joined.
    std::atomic<bool> stop = false;
    std::atomic<int> failures = 0;
    const auto writer = [&](char who) {
        for (int i = 0; i < 150; ++i) {
            // Loads the file anew in each round, so a writer starts from whichever whole version
            // it finds and must replace both X and Last.
            IniFile ini(path);
            if (!ini.WriteString(QStringLiteral("Placement"), QStringLiteral("X"), QString(QChar(who))) ||
                !ini.WriteString(QStringLiteral("End"), QStringLiteral("Last"), QString(QChar(who))) ||
                !ini.UpdateFile())
                ++failures;
        }
    };
    std::atomic<int> torn = 0;
    std::thread reader([&] {
        while (!stop) {
            const QByteArray seen = ReadAll(path);
            // Version '0' is accepted too, since the reader may look before the first save has
            // happened.
            if (seen != versionOf('0') && seen != versionOf('A') && seen != versionOf('B'))
                ++torn;
        }
    });
    std::thread a(writer, 'A'), b(writer, 'B');
    a.join();
    b.join();
    // Set only after both writers have ended, so the reader keeps looking during all their saves.
    stop = true;
    reader.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    const QByteArray last = ReadAll(path);
    EXPECT_TRUE(last == versionOf('A') || last == versionOf('B'));
    // Hidden files are listed as well, so a leftover whose name starts with a dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("shared.ini")})
        << "no temporary file is left behind";
}

} // namespace
} // namespace orrelin
