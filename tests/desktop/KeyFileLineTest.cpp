// SPDX-License-Identifier: MIT
#include "desktop/KeyFileLine.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Checks how KeyFileLines cuts text into trimmed lines and sorts them into groups, entries and
// others. One test compares every field of single lines; the other checks which lines of a longer
// text remain.
TEST(KeyFileLineTest, SplitsGroupsEntriesAndTheRest)
{
    using K = KeyFileLine::Kind;
    // The first '=' divides an entry, and blanks around both halves go: the Name line gives key
    // "Name [de]" and value "Bild = Ansicht".
    const struct {
        const char *Line;
        K What;
        const char *Text, *Key, *Value;
    } cases[] = {
        {"  [Desktop Entry]  \r", K::Group, "[Desktop Entry]", "", ""},
        {"[broken", K::Group, "[broken", "", ""},
        {" Name [de] = Bild = Ansicht \r", K::Entry, "Name [de] = Bild = Ansicht", "Name [de]",
         "Bild = Ansicht"},
        {"Exec=", K::Entry, "Exec=", "Exec", ""},
        // Something before the '=' makes an entry even when it is only blanks.
        {"  =value", K::Entry, "=value", "", "value"},
        {"=value", K::Other, "=value", "", ""},
        {"not a key line", K::Other, "not a key line", "", ""},
        {"key#=value", K::Entry, "key#=value", "key#", "value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        const std::vector<KeyFileLine> lines = KeyFileLines(QByteArray(c.Line));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].What, c.What);
        EXPECT_EQ(lines[0].Text, QString::fromUtf8(c.Text));
        EXPECT_EQ(lines[0].Key, QString::fromUtf8(c.Key));
        EXPECT_EQ(lines[0].Value, QString::fromUtf8(c.Value));
    }
}

TEST(KeyFileLineTest, LeavesOutBlankLinesAndCommentsAndKeepsTheOrder)
{
    // Nine lines go in and four come out. The indented comment is dropped although it contains
    // '=', while the last line is kept as Other despite bytes that are no UTF-8.
    const std::vector<KeyFileLine> lines =
        KeyFileLines("# top\r\n\r\n   \n[A]\n  # indented=comment\nb=1\n\t\n[C]\nno\xff\xfe\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Text, u"[A]");
    EXPECT_EQ(lines[1].Key, u"b");
    EXPECT_EQ(lines[2].Text, u"[C]");
    EXPECT_EQ(lines[3].What, KeyFileLine::Kind::Other);
}

} // namespace
} // namespace orrelin
