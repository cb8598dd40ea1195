// SPDX-License-Identifier: MIT
#include "desktop/XdgEnvironment.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using namespace Qt::StringLiterals;

// Checks what XdgEnvironment makes of a set of variables with faulty entries, and then of none at
// all. Lists of folders keep only absolute paths, and a default steps in when nothing usable is
// left.
TEST(XdgEnvironmentTest, RelativeEntriesAreIgnoredAndDefaultsFillTheGaps)
{
    QProcessEnvironment variables;
    variables.insert(u"HOME"_s, u"/home/ann"_s);
    variables.insert(u"XDG_DATA_HOME"_s, u"relative/share"_s);
    // Four parts, two of which survive: "share" is relative, one part is empty, and the others
    // lose their closing slash.
    variables.insert(u"XDG_DATA_DIRS"_s, u"share:/opt/share/::/usr/share/"_s);
    variables.insert(u"XDG_CONFIG_DIRS"_s, u"etc"_s);
    variables.insert(u"XDG_CURRENT_DESKTOP"_s, u"ubuntu:GNOME"_s);
    variables.insert(u"PATH"_s, u".:/usr/bin::bin:/bin"_s);
    // Both locale variables are set to show that LC_MESSAGES wins over LANG.
    variables.insert(u"LC_MESSAGES"_s, u"de_DE.UTF-8"_s);
    variables.insert(u"LANG"_s, u"en_GB.UTF-8"_s);
    variables.insert(u"TERMINAL"_s, u" my-term "_s);

    const XdgEnvironment env = XdgEnvironment::FromVariables(variables);
    EXPECT_EQ(env.DataHome, u"/home/ann/.local/share");
    EXPECT_EQ(env.DataDirs, (QStringList{u"/opt/share"_s, u"/usr/share"_s}));
    EXPECT_EQ(env.ConfigHome, u"/home/ann/.config");
    EXPECT_EQ(env.ConfigDirs, QStringList{u"/etc/xdg"_s});
    EXPECT_EQ(env.CurrentDesktops, (QStringList{u"ubuntu"_s, u"GNOME"_s}));
    EXPECT_EQ(env.ExecutablePath, (QStringList{u"/usr/bin"_s, u"/bin"_s}));
    EXPECT_EQ(env.MessagesLocale, u"de_DE.UTF-8");
    EXPECT_EQ(env.Terminal, u"my-term");

    // With no variables at all even the program search path has a default, while the desktop names
    // stay empty.
    const XdgEnvironment bare = XdgEnvironment::FromVariables(QProcessEnvironment());
    EXPECT_EQ(bare.DataDirs, (QStringList{u"/usr/local/share"_s, u"/usr/share"_s}));
    EXPECT_EQ(bare.ExecutablePath, (QStringList{u"/usr/local/bin"_s, u"/usr/bin"_s, u"/bin"_s}));
    EXPECT_TRUE(bare.CurrentDesktops.isEmpty());
}

} // namespace
} // namespace orrelin
