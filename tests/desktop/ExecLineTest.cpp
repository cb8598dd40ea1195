// SPDX-License-Identifier: MIT
#include "desktop/ExecLine.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Each row expands one Exec line for one file and compares the whole argument list, so a name that
// was split, merged or read as shell syntax shows up as a different list. A row without a list
// stands for a line that ExpandExecLine has to refuse.
TEST(ExecLineTest, HostileFileNamesArriveAsOneArgument)
{
    // These values feed %c, %i and %k. The name and the entry's path contain spaces because the
    // row using them expects each to stay one argument, while %i becomes two: --icon and
    // viewer-icon.
    const ExecFields fields{QStringLiteral("My Viewer"), QStringLiteral("viewer-icon"),
                            QStringLiteral("/apps/my viewer.desktop")};
    const struct {
        const char *Exec;
        const char *File;
        // An unset list means refused, which is not the same as a short one: an empty file name
        // still gives {"viewer"}. A line without a file code gets the file added at its end, and
        // the %f inside the name 100%f.png is not expanded again.
        std::optional<std::vector<const char *>> Argv;
    } cases[] = {
        {"viewer %f", "/pics/a b.png", {{"viewer", "/pics/a b.png"}}},
        {"viewer %u", "/pics/it's \"q\".png", {{"viewer", "/pics/it's \"q\".png"}}},
        {"viewer %F", "/pics/$(rm -rf ~).png", {{"viewer", "/pics/$(rm -rf ~).png"}}},
        {"viewer --open %U --new", "/pics/100%f.png", {{"viewer", "--open", "/pics/100%f.png", "--new"}}},
        {"viewer", "/pics/line\nbreak.png", {{"viewer", "/pics/line\nbreak.png"}}},
        {"viewer --file=%f", "/pics/-rf.png", {{"viewer", "--file=/pics/-rf.png"}}},
        {"viewer %f", "/pics/`id`;|&<>*?#~.png", {{"viewer", "/pics/`id`;|&<>*?#~.png"}}},
        {"viewer %f", "/pics/back\\slash.png", {{"viewer", "/pics/back\\slash.png"}}},
        // Quoting and the other field codes.
        {R"("/opt/my viewer/viewer" --title "%c" %i %k %f)",
         "/p.png",
         {{"/opt/my viewer/viewer", "--title", "My Viewer", "--icon", "viewer-icon",
           "/apps/my viewer.desktop", "/p.png"}}},
        {R"(viewer "say \"hi\" \$HOME \`id\` back\\slash" %f)",
         "/p.png",
         {{"viewer", "say \"hi\" $HOME `id` back\\slash", "/p.png"}}},
        {R"(viewer "%%f" 100%% %f)", "/p.png", {{"viewer", "%f", "100%", "/p.png"}}},
        {"viewer %d %D %n %N %v %m %f", "/p.png", {{"viewer", "/p.png"}}},
        {R"(viewer "" %f)", "/p.png", {{"viewer", "", "/p.png"}}},
        {"viewer  --a\t--b   %f ", "/p.png", {{"viewer", "--a", "--b", "/p.png"}}},
        {"viewer %f", "", {{"viewer"}}},
        // Malformed lines, and a file code where a shell would read the name as code.
        {R"(sh -c "viewer %f")", "/p.png", std::nullopt},
        {R"(viewer "unbalanced %f)", "/p.png", std::nullopt},
        {"viewer %z", "/p.png", std::nullopt},
        {"viewer 100%", "/p.png", std::nullopt},
        {"%f --flag", "/p.png", std::nullopt},
        {R"("" %f)", "/p.png", std::nullopt},
        {"   ", "/p.png", std::nullopt},
        {"", "/p.png", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QStringList> argv =
            ExpandExecLine(QString::fromUtf8(c.Exec), QString::fromUtf8(c.File), fields);
        SCOPED_TRACE(c.Exec);
        // Ends the test when just one side has a list, so *c.Argv below is read only when it holds
        // one.
        ASSERT_EQ(argv.has_value(), c.Argv.has_value());
        if (!argv)
            continue;
        QStringList expected;
        for (const char *arg : *c.Argv)
            expected << QString::fromUtf8(arg);
        EXPECT_EQ(*argv, expected);
    }
}

TEST(ExecLineTest, FindsOnlyExecutableFiles)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    // setPermissions replaces the whole mode, so the execute bits are set whatever WriteFile left.
    // The returned path doubles as the expected result.
    const auto executable = [](const QString &path) {
        test::WriteFile(path, "#!/bin/true\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        return path;
    };
    const QString viewer = executable(first + QStringLiteral("/viewer"));
    // Has the same name as the program in the first folder, which must win because the folders are
    // searched in order.
    executable(second + QStringLiteral("/viewer"));
    const QString editor = executable(second + QStringLiteral("/editor"));
    test::WriteFile(first + QStringLiteral("/notes"), "text");
    // Folders normally carry execute bits too, so permission alone must not make this a match.
    QDir(first).mkpath(QStringLiteral("folder"));

    // An empty Found means no match. An absolute path to a program comes back unchanged, while the
    // relative first/viewer finds nothing.
    const struct {
        QString Program;
        QString Found;
    } cases[] = {
        {QStringLiteral("viewer"), viewer},
        {QStringLiteral("editor"), editor},
        {viewer, viewer},
        {QStringLiteral("notes"), QString()},
        {QStringLiteral("folder"), QString()},
        {QStringLiteral("missing"), QString()},
        {QStringLiteral("first/viewer"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindProgram(c.Program, {first, second}), c.Found) << c.Program.toStdString();
}

} // namespace
} // namespace orrelin
