// SPDX-License-Identifier: MIT
#include "desktop/DesktopEntry.h"

#include "FakeDesktop.h"

#include <QDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using namespace Qt::StringLiterals;

TEST(DesktopEntryTest, ReadsTheDesktopEntryGroupWithItsEscapes)
{
    // After the C++ escapes, the file holds four backslashes in Exec and the parser must leave
    // two, because the quoting inside a command line is a second layer that is undone later. In
    // MimeType an escaped semicolon belongs to the value, and the empty item between two
    // semicolons is dropped. The first of two equal keys wins, and a line without an equals sign
    // is skipped.
    const std::optional<DesktopEntry> entry =
        ParseDesktopEntry("# written by hand\r\n"
                          "\r\n"
                          "[Desktop Entry]\r\n"
                          "Type = Application\r\n"
                          "Name=Fast\\sViewer\\\\2\\tX\r\n"
                          "Name=Second Name Is Ignored\r\n"
                          "Exec=viewer \"a\\\\\\\\b\" %f\r\n"
                          "MimeType=image/png;image/x\\;odd;;image/jpeg;\r\n"
                          "NoDisplay=true\r\n"
                          "not a key line\r\n"
                          "[Desktop Action New]\r\n"
                          "Name=New Window\r\n"
                          "Hidden=true\r\n",
                          QString());
    // An ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Type, u"Application");
    EXPECT_EQ(entry->Name, u"Fast Viewer\\2\tX");
    EXPECT_EQ(entry->Exec, u"viewer \"a\\\\b\" %f");
    EXPECT_EQ(entry->MimeTypes, (QStringList{u"image/png"_s, u"image/x;odd"_s, u"image/jpeg"_s}));
    EXPECT_TRUE(entry->NoDisplay);
    // The Hidden key stands in the action group, so it must not leak into the entry. The same goes
    // for that group's Name.
    EXPECT_FALSE(entry->Hidden);
}

TEST(DesktopEntryTest, RejectsWhatIsNoDesktopFile)
{
    // The Desktop Entry group has to come first: another group or a key ahead of it rejects the
    // text, even if a complete entry follows. The last literal is split because a hex escape would
    // otherwise swallow the E of ELF as another digit.
    const char *texts[] = {
        "",
        "# only a comment\n",
        "[Desktop Action New]\nName=X\n[Desktop Entry]\nType=Application\nName=X\nExec=x\n",
        "Name=X\n[Desktop Entry]\nType=Application\nName=X\nExec=x\n",
        "\x7f"
        "ELF\x02\x01\x01\x00\x00\xff\xfe",
    };
    for (const char *text : texts)
        EXPECT_FALSE(ParseDesktopEntry(QByteArray(text), QString())) << text;
}

TEST(DesktopEntryTest, NameFollowsTheLocale)
{
    // The plain Name comes first and the localised ones after it, so the choice has to go by how
    // well the locale matches and not by position in the file.
    const QByteArray text = "[Desktop Entry]\n"
                            "Name=Plain\n"
                            "Name[de]=Deutsch\n"
                            "Name[de_AT]=\xc3\x96sterreichisch\n"
                            "Name[sr]=\xd0\x8b\xd0\xb8\xd1\x80\xd0\xb8\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0\n"
                            "Name[sr@latin]=Latinica\n";
    // The encoding part of the locale is ignored. de_DE has no name of its own and falls back to
    // de, while de_AT finds an exact match. With the modifier @latin, the sr@latin name is
    // preferred to plain sr; without it, sr_RS takes sr.
    const struct {
        const char *Locale;
        const char *Name;
    } cases[] = {
        {"de_AT.UTF-8", "\xc3\x96sterreichisch"},
        {"de_DE.UTF-8", "Deutsch"},
        {"de", "Deutsch"},
        {"sr_RS.UTF-8@latin", "Latinica"},
        {"sr_RS", "\xd0\x8b\xd0\xb8\xd1\x80\xd0\xb8\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0"},
        {"fr_FR.UTF-8", "Plain"},
        {"C.UTF-8", "Plain"},
        {"", "Plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseDesktopEntry(text, QString::fromUtf8(c.Locale))->Name, QString::fromUtf8(c.Name))
            << c.Locale;
}

TEST(DesktopEntryTest, OffersOnlyApplicationsThisSessionCanStart)
{
    test::FakeDesktop desktop;
    // The one program installed here. Rows that name missing-program or ask for a terminal fail
    // for that reason alone.
    desktop.AddProgram(QStringLiteral("viewer"));
    // Ends with a newline, so that each row can append its own keys. The rows for a link and a
    // missing name spell out the whole text, because they change what stands in here.
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Viewer\n";
    const struct {
        const char *Name;
        QByteArray Text;
        bool Valid;
    } cases[] = {
        {"plain", head + "Exec=viewer %f\n", true},
        {"link", "[Desktop Entry]\nType=Link\nName=Viewer\nExec=viewer %f\n", false},
        {"no name", "[Desktop Entry]\nType=Application\nExec=viewer %f\n", false},
        {"hidden", head + "Exec=viewer %f\nHidden=true\n", false},
        {"no display", head + "Exec=viewer %f\nNoDisplay=true\n", true},
        {"only in another desktop", head + "Exec=viewer %f\nOnlyShowIn=OtherDE;\n", false},
        {"only in this desktop", head + "Exec=viewer %f\nOnlyShowIn=OtherDE;TestDE;\n", true},
        {"not in this desktop", head + "Exec=viewer %f\nNotShowIn=TestDE;\n", false},
        {"TryExec missing", head + "Exec=viewer %f\nTryExec=missing-program\n", false},
        {"TryExec found", head + "Exec=viewer %f\nTryExec=viewer\n", true},
        {"program missing", head + "Exec=missing-program %f\n", false},
        {"no Exec", head, false},
        {"unbalanced quote", head + "Exec=viewer \"%f\n", false},
        {"terminal without one", head + "Exec=viewer %f\nTerminal=true\n", false},
    };
    for (const auto &c : cases) {
        const std::optional<DesktopEntry> entry = ParseDesktopEntry(c.Text, QString());
        // Each row must parse, even the link and the one without a name: parsing only reads the
        // keys, and IsValidApplication() makes the judgement. NoDisplay does not make an
        // application invalid, unlike Hidden, and one matching name in OnlyShowIn is enough.
        ASSERT_TRUE(entry) << c.Name;
        EXPECT_EQ(IsValidApplication(*entry, desktop.Environment()), c.Valid) << c.Name;
    }
}

TEST(DesktopEntryTest, CommandRunsInTheEntrysFolderOrHome)
{
    test::FakeDesktop desktop;
    // AddProgram() gives the full path, which is what the command must contain although Exec says
    // only "viewer".
    const QString viewer = desktop.AddProgram(QStringLiteral("viewer"));
    const QString work = desktop.Path(QStringLiteral("work"));
    // The folder must really exist, since a missing one is replaced by the home folder, as the
    // second half of this test shows.
    QDir().mkpath(work);
    DesktopEntry entry;
    entry.Exec = QStringLiteral("viewer --view %f");

    entry.WorkingFolder = work;
    std::optional<LaunchCommand> command =
        CommandFor(entry, QStringLiteral("/pics/-rf.png"), desktop.Environment());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->Program, viewer);
    // The file replaces %f as one argument. Its full path starts with a slash, so a name such as
    // -rf.png cannot be read as an option.
    EXPECT_EQ(command->Arguments, (QStringList{u"--view"_s, u"/pics/-rf.png"_s}));
    EXPECT_EQ(command->WorkingFolder, work);

    // This folder is never created, so the command falls back to the home folder instead of
    // failing.
    entry.WorkingFolder = desktop.Path(QStringLiteral("missing"));
    command = CommandFor(entry, QStringLiteral("/pics/a.png"), desktop.Environment());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->WorkingFolder, desktop.Home());
}

// An installed terminal named by the variable wins; a missing one is passed over and the search
// goes on. The rows show x-terminal-emulator ahead of gnome-terminal, gnome-terminal ahead of
// konsole, and konsole and xfce4-terminal ahead of xterm. The option depends on the terminal
// found: gnome-terminal takes two dashes, xfce4-terminal takes -x and the others here take -e.
TEST(DesktopEntryTest, TerminalApplicationsRunInTheFirstTerminalFound)
{
    // Terminals on PATH, the TERMINAL variable, and the terminal and option expected ("" for none).
    const struct {
        QStringList Installed;
        const char *Variable;
        const char *Terminal;
        const char *Option;
    } cases[] = {
        {{}, "", "", ""},
        {{u"xterm"_s}, "", "xterm", "-e"},
        {{u"konsole"_s, u"xterm"_s}, "", "konsole", "-e"},
        {{u"xfce4-terminal"_s, u"xterm"_s}, "", "xfce4-terminal", "-x"},
        {{u"gnome-terminal"_s, u"konsole"_s}, "", "gnome-terminal", "--"},
        {{u"x-terminal-emulator"_s, u"gnome-terminal"_s}, "", "x-terminal-emulator", "-e"},
        {{u"my-term"_s, u"x-terminal-emulator"_s}, "my-term", "my-term", "-e"},
        {{u"gnome-terminal"_s, u"x-terminal-emulator"_s}, "gnome-terminal", "gnome-terminal", "--"},
        {{u"xterm"_s}, "missing-term", "xterm", "-e"},
        {{}, "missing-term", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Installed.join(u' ').toStdString() + " TERMINAL=" + c.Variable);
        // A new desktop for each row, so that terminals installed for one row cannot be found by
        // the next.
        test::FakeDesktop desktop;
        const QString viewer = desktop.AddProgram(QStringLiteral("viewer"));
        for (const QString &terminal : c.Installed)
            desktop.AddProgram(terminal);
        XdgEnvironment env = desktop.Environment();
        // Changes only the local environment, so the result does not depend on the TERMINAL
        // variable of the machine running the tests.
        env.Terminal = QString::fromUtf8(c.Variable);
        DesktopEntry entry;
        entry.Type = QStringLiteral("Application");
        entry.Name = QStringLiteral("Viewer");
        entry.Exec = QStringLiteral("viewer %f");
        entry.Terminal = true;
        const std::optional<LaunchCommand> command = CommandFor(entry, QStringLiteral("/pics/a b.png"), env);
        // The two functions must agree: an application is offered exactly when a command can be
        // built for it.
        EXPECT_EQ(IsValidApplication(entry, env), command.has_value());
        // Rows that expect no terminal end here. A continue, not a return, lets the remaining rows
        // run.
        if (*c.Terminal == 0) {
            EXPECT_FALSE(command);
            continue;
        }
        ASSERT_TRUE(command);
        EXPECT_EQ(command->Program, desktop.Path(u"bin/"_s + QString::fromUtf8(c.Terminal)));
        // The terminal's option comes first, then the application's full path, then the file. The
        // space in the file name must not split it into two arguments.
        EXPECT_EQ(command->Arguments, (QStringList{QString::fromUtf8(c.Option), viewer, u"/pics/a b.png"_s}));
    }
}

} // namespace
} // namespace orrelin
