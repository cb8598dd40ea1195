// SPDX-License-Identifier: MIT
#include "skin/SkinDescription.h"

#include "TestSupport.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace orrelin {
namespace {

// Checks how a skin's description file becomes values: which key reaches which value, what stands
// in for a missing key, and how numbers, text and colours are read. Flatten runs a file through
// the readers and lays the integers out in one map, KeyTable lists each key with the map entries
// it should change, and SkinKeyTest writes one key at a time and compares whole maps. A key that
// reaches too much therefore fails just like one that reaches too little. The remaining tests call
// the readers directly.
const Look AllLooks[] = {Look::Active, Look::InActive, Look::RolledUp, Look::RolledUpInActive};
// Matched to AllLooks by index, so the two must be kept in the same order. The names also form
// part of the map's keys, such as "Rect.InActive.X".
const char *const LookNames[] = {"Active", "InActive", "RolledUp", "RolledUpInActive"};
// The index is also the one into ButtonPlacements, so the order must follow that array. In the
// file the name starts the key: Close and X give CloseX.
const char *const ButtonNames[] = {"Close", "Min", "Max", "Roll"};

// Every integer the skin's description gives, by a readable name, so one comparison shows
// which values a key reached.
using Flat = std::map<std::string, int>;

// Reads the file anew through each reader and copies their results field by field. A field added
// to a reader's result is checked by the key tests only once it is entered here and in KeyTable.
Flat Flatten(const IniFile &file)
{
    Flat f;
    const MiddleSkinValues m = ReadMiddleSkinValues(file);
    f["left.Width"] = m.Frames.LeftWidth;
    f["left.InActiveWidth"] = m.Frames.LeftInActiveWidth;
    f["top.Height"] = m.Frames.TopHeight;
    f["top.InActiveHeight"] = m.Frames.TopInActiveHeight;
    f["top.RolledUpHeight"] = m.Frames.TopRolledUpHeight;
    f["top.RolledUpInActiveHeight"] = m.Frames.TopRolledUpInActiveHeight;
    f["right.Width"] = m.Frames.RightWidth;
    f["right.InActiveWidth"] = m.Frames.RightInActiveWidth;
    f["bottom.Height"] = m.Frames.BottomHeight;
    f["bottom.InActiveHeight"] = m.Frames.BottomInActiveHeight;
    f["bg.ColorR"] = m.BackgroundColor[0];
    f["bg.ColorG"] = m.BackgroundColor[1];
    f["bg.ColorB"] = m.BackgroundColor[2];
    f["Caption.AlphaActive"] = m.AlphaActive;
    f["Caption.AlphaInActive"] = m.AlphaInActive;

    // The caption's colour and the texts are not entered in the map; they have tests of their own.
    const TitleBarSkin t = ReadTitleBarSkin(file);
    f["Caption.FontSize"] = t.FontSize;
    f["Caption.FontStyle"] = t.FontStyle;
    f["Caption.HorAlign"] = t.HorAlign;
    f["Caption.VerAlign"] = t.VerAlign;
    // The same index picks the look and its name. For l = 2 the entries are "Rect.RolledUp.X" and
    // so on.
    for (int l = 0; l < 4; ++l) {
        const PercentRect &r = t.CaptionRect[AllLooks[l]];
        const std::string look = LookNames[l];
        f["Rect." + look + ".X"] = r.X;
        f["Rect." + look + ".Y"] = r.Y;
        f["Rect." + look + ".Width"] = r.Width;
        f["Rect." + look + ".Height"] = r.Height;
        for (int b = 0; b < 4; ++b) {
            // The button comes first and the look second, giving names such as
            // "Button.Close.RolledUp.X".
            const ButtonPlacement &p = t.ButtonPlacements[std::size_t(b)][AllLooks[l]];
            const std::string button = std::string("Button.") + ButtonNames[b] + "." + look;
            f[button + ".Align"] = p.Align;
            f[button + ".X"] = p.X;
            f[button + ".Y"] = p.Y;
        }
    }

    // Left and bottom are asked for two borders and right for four, matching the keys in KeyTable.
    // All four fields still go into the map for every side, so a change in an unused one would
    // show too.
    const ResizeBorders left = ReadResizeBorders(file, QStringLiteral("left"), 2);
    const ResizeBorders right = ReadResizeBorders(file, QStringLiteral("right"), 4);
    const ResizeBorders bottom = ReadResizeBorders(file, QStringLiteral("bottom"), 2);
    // Only the first element spells out std::pair; the list takes its type from that one and the
    // other braces are converted to it.
    for (const auto &[name, b] : {std::pair{"left", left}, {"right", right}, {"bottom", bottom}}) {
        f[std::string(name) + ".ResizeBorder1"] = b.ResizeBorder1;
        f[std::string(name) + ".ResizeBorder2"] = b.ResizeBorder2;
        f[std::string(name) + ".ResizeBorder3"] = b.ResizeBorder3;
        f[std::string(name) + ".ResizeBorder4"] = b.ResizeBorder4;
    }
    return f;
}

// One key of the file and every value that takes it: its own, and those falling back to it.
struct KeyCase {
    std::string Section;
    std::string Key;
    // Names as Flatten writes them; one that is spelled differently stops the test that uses it.
    std::vector<std::string> Takes;
};

// GoogleTest finds this function by the argument's type and uses it to show a parameter, so a
// failing row reads "[left] Width".
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << "[" << c.Section << "] " << c.Key;
}

// Builds 27 rows for the plain keys, 16 for the caption rectangle (4 parts by 4 looks) and 48 for
// the buttons (4 buttons by 3 parts by 4 looks), 91 in all.
std::vector<KeyCase> KeyTable()
{
    // These keys reach one value each. Even the inactive and rolled-up sizes stand alone:
    // InActiveWidth is not filled from Width when it is missing.
    std::vector<KeyCase> table = {
        {"left", "Width", {"left.Width"}},
        {"left", "InActiveWidth", {"left.InActiveWidth"}},
        {"left", "ResizeBorder1", {"left.ResizeBorder1"}},
        {"left", "ResizeBorder2", {"left.ResizeBorder2"}},
        {"top", "Height", {"top.Height"}},
        {"top", "InActiveHeight", {"top.InActiveHeight"}},
        {"top", "RolledUpHeight", {"top.RolledUpHeight"}},
        {"top", "RolledUpInActiveHeight", {"top.RolledUpInActiveHeight"}},
        {"right", "Width", {"right.Width"}},
        {"right", "InActiveWidth", {"right.InActiveWidth"}},
        {"right", "ResizeBorder1", {"right.ResizeBorder1"}},
        {"right", "ResizeBorder2", {"right.ResizeBorder2"}},
        {"right", "ResizeBorder3", {"right.ResizeBorder3"}},
        {"right", "ResizeBorder4", {"right.ResizeBorder4"}},
        {"bottom", "Height", {"bottom.Height"}},
        {"bottom", "InActiveHeight", {"bottom.InActiveHeight"}},
        {"bottom", "ResizeBorder1", {"bottom.ResizeBorder1"}},
        {"bottom", "ResizeBorder2", {"bottom.ResizeBorder2"}},
        {"bg", "ColorR", {"bg.ColorR"}},
        {"bg", "ColorG", {"bg.ColorG"}},
        {"bg", "ColorB", {"bg.ColorB"}},
        {"Caption", "AlphaActive", {"Caption.AlphaActive"}},
        {"Caption", "AlphaInActive", {"Caption.AlphaInActive"}},
        {"Caption", "FontSize", {"Caption.FontSize"}},
        {"Caption", "FontStyle", {"Caption.FontStyle"}},
        {"Caption", "HorAlign", {"Caption.HorAlign"}},
        {"Caption", "VerAlign", {"Caption.VerAlign"}},
    };
    // The caption rectangle: the inactive and rolled-up looks fall back to the active one, the
    // rolled-up inactive look to the rolled-up one.
    for (const char *part : {"X", "Y", "Width", "Height"}) {
        // A std::string, so that the joins below add text and not pointers.
        const std::string p = part;
        table.push_back(
            {"Caption",
             p,
             {"Rect.Active." + p, "Rect.InActive." + p, "Rect.RolledUp." + p, "Rect.RolledUpInActive." + p}});
        table.push_back({"Caption", "InActive" + p, {"Rect.InActive." + p}});
        // RolledUpX also sets the rolled-up inactive look, while InActiveX sets only its own.
        table.push_back({"Caption", "RolledUp" + p, {"Rect.RolledUp." + p, "Rect.RolledUpInActive." + p}});
        table.push_back({"Caption", "RolledUpInActive" + p, {"Rect.RolledUpInActive." + p}});
    }
    // The buttons: the rolled-up inactive look falls back to the inactive one instead.
    for (const char *button : ButtonNames) {
        for (const char *part : {"Align", "X", "Y"}) {
            const std::string b = std::string("Button.") + button + ".";
            const std::string p = std::string(".") + part;
            const std::string key = std::string(button) + part;
            table.push_back(
                {"Buttons",
                 key,
                 {b + "Active" + p, b + "InActive" + p, b + "RolledUp" + p, b + "RolledUpInActive" + p}});
            // The reverse of the caption: InActiveCloseX also reaches the rolled-up inactive look,
            // and RolledUpCloseX only its own.
            table.push_back({"Buttons", "InActive" + key, {b + "InActive" + p, b + "RolledUpInActive" + p}});
            table.push_back({"Buttons", "RolledUp" + key, {b + "RolledUp" + p}});
            table.push_back({"Buttons", "RolledUpInActive" + key, {b + "RolledUpInActive" + p}});
        }
    }
    return table;
}

class SkinKeyTest : public ::testing::TestWithParam<KeyCase> {
protected:
    // Must stay declared before Path, whose initial value is built from it. Each parameter gets a
    // new fixture and so an empty folder.
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("values.ini"));
};

TEST_P(SkinKeyTest, ReachesItsValueAndTheValuesFallingBackToIt)
{
    const KeyCase &c = GetParam();
    // The file does not exist yet, so this map holds the value of every entry when no key is
    // given.
    const Flat defaults = Flatten(IniFile(Path));
    // A file with a single key. 37 is none of the defaults spelled out in
    // AMissingFileGivesEveryDefault, so an entry that took the key can be told from one that kept
    // its default.
    test::WriteFile(Path, QByteArray("[") + c.Section.c_str() + "]\n" + c.Key.c_str() + "=37\n");
    Flat expected = defaults;
    for (const std::string &name : c.Takes) {
        // Indexing the map with an unknown name would quietly add an entry, so a wrong name in the
        // table is caught here first.
        ASSERT_TRUE(expected.count(name)) << name;
        expected[name] = 37;
    }
    // Comparing the whole maps also checks that every entry outside Takes kept its default.
    EXPECT_EQ(Flatten(IniFile(Path)), expected);
}

// Makes one test of each row, so a failing key does not hide the others.
INSTANTIATE_TEST_SUITE_P(EveryKey, SkinKeyTest, ::testing::ValuesIn(KeyTable()));

TEST(SkinDescriptionTest, AMissingFileGivesEveryDefault)
{
    // A missing file is no error to the readers: every key counts as absent.
    const IniFile none(QStringLiteral("/nonexistent/values.ini"));
    const MiddleSkinValues m = ReadMiddleSkinValues(none);
    EXPECT_EQ(m.Frames.LeftWidth + m.Frames.LeftInActiveWidth + m.Frames.TopHeight +
                  m.Frames.TopInActiveHeight + m.Frames.TopRolledUpHeight +
                  m.Frames.TopRolledUpInActiveHeight + m.Frames.RightWidth + m.Frames.RightInActiveWidth +
                  m.Frames.BottomHeight + m.Frames.BottomInActiveHeight,
              0);
    EXPECT_EQ(m.BackgroundColor, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(m.AlphaActive, 255);
    EXPECT_EQ(m.AlphaInActive, 255);
    EXPECT_EQ(m.Caption, u"Orrelin");

    const TitleBarSkin t = ReadTitleBarSkin(none);
    EXPECT_EQ(t.FontName, u"Lucida Sans Unicode");
    EXPECT_EQ(t.FontSize, 14);
    EXPECT_EQ(t.FontStyle, 0);
    EXPECT_EQ(t.HorAlign, 1) << "centred";
    EXPECT_EQ(t.VerAlign, 2) << "at the bottom";
    EXPECT_EQ(t.CaptionColor, 0xFFFFFFFFu) << "opaque white";
    for (const Look look : AllLooks) {
        EXPECT_EQ(t.CaptionRect[look], (PercentRect{0, 0, 100, 100})) << "the whole title bar";
        for (const auto &placement : t.ButtonPlacements)
            EXPECT_EQ(placement[look], ButtonPlacement{}) << "the top-left corner";
    }
    EXPECT_EQ(ReadResizeBorders(none, QStringLiteral("right"), 4), ResizeBorders{});
    EXPECT_EQ(ReadSkinInfo(none), SkinInfo{});
}

TEST(SkinDescriptionTest, ReadsTextKeysAsTheyStand)
{
    QTemporaryDir dir;
    // WriteFile gives back the path it was handed, so writing and naming the file fit in one step.
    // The bytes C3 A4 are ä in UTF-8, which is how the text is expected to be read.
    const QString path = test::WriteFile(dir.filePath(QStringLiteral("values.ini")),
                                         "[general]\nname=Night\nauthor=Lamplighter\nnotes=Dark frames\n"
                                         "[Caption]\nText=Bildbetrachter \xc3\xa4\nFontName=DejaVu Serif\n");
    const IniFile file(path);
    EXPECT_EQ(ReadSkinInfo(file), (SkinInfo{QStringLiteral("Night"), QStringLiteral("Lamplighter"),
                                            QStringLiteral("Dark frames")}));
    EXPECT_EQ(ReadMiddleSkinValues(file).Caption, QString::fromUtf8("Bildbetrachter \xc3\xa4"));
    EXPECT_EQ(ReadTitleBarSkin(file).FontName, u"DejaVu Serif");

    // A text key present but empty is the empty text, unlike an integer key.
    test::WriteFile(path, "[Caption]\nText=\nFontName=\nFontSize=\n");
    // A new IniFile reads the rewritten text, so nothing here depends on whether the first one
    // would notice the change.
    const IniFile empty(path);
    EXPECT_EQ(ReadMiddleSkinValues(empty).Caption, u"");
    EXPECT_EQ(ReadTitleBarSkin(empty).FontName, u"");
    // An empty integer counts as missing and gives the default of 14, while the empty font name
    // above stays empty.
    EXPECT_EQ(ReadTitleBarSkin(empty).FontSize, 14);
}

TEST(SkinDescriptionTest, ReadsIntegersByTheProfileRulesAndNamesWithoutCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.ini"));
    // "0x" and "$" both mark hexadecimal, so 1E is 30. "30px" is not read as 30: text that is not
    // wholly a number gives the default, here 0, and so does a number too large for 32 bits.
    // $FFFFFFFF fits in 32 bits and comes out as -1. Spaces around the key and its value are
    // ignored.
    const struct {
        const char *Text;
        int Expected;
    } cases[] = {{"[Buttons]\nCloseX=0x1E\n", 30},     {"[Buttons]\nCloseX=$1E\n", 30},
                 {"[Buttons]\nCloseX=30\n", 30},       {"[Buttons]\nCloseX=30px\n", 0},
                 {"[buttons]\nclosex=-7\n", -7},       {"[BUTTONS]\nCLOSEX = 12 \n", 12},
                 {"[Buttons]\nCloseX=\n", 0},          {"[Buttons]\nCloseX=99999999999\n", 0},
                 {"[Buttons]\nCloseX=$FFFFFFFF\n", -1}};
    for (const auto &c : cases) {
        test::WriteFile(path, c.Text);
        // Index 0 is the Close button.
        EXPECT_EQ(ReadTitleBarSkin(IniFile(path)).ButtonPlacements[0][Look::Active].X, c.Expected) << c.Text;
    }
    // The default is 14, so 20 can only come from the key in lower case.
    test::WriteFile(path, "[caption]\nfontsize=20\n");
    EXPECT_EQ(ReadTitleBarSkin(IniFile(path)).FontSize, 20);
}

TEST(SkinDescriptionTest, CaptionColourTakesTheLowEightBitsOfEachComponent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.ini"));
    // The result is laid out as alpha, red, green, blue, eight bits each. 384 is 0x180, whose low
    // eight bits are 0x80, the same as for 128. In the third row -1 and 511 give FF, 256 gives 00
    // and 0x10 gives 10, hence FFFF0010. A missing component counts as 255, so alpha 0 alone
    // leaves 00FFFFFF.
    const struct {
        const char *Text;
        std::uint32_t Expected;
    } cases[] = {
        {"ColorA=128\nColorR=255\nColorG=0\nColorB=0\n", 0x80FF0000},
        {"ColorA=384\nColorR=255\nColorG=0\nColorB=0\n", 0x80FF0000},
        {"ColorA=-1\nColorR=511\nColorG=256\nColorB=0x10\n", 0xFFFF0010},
        {"ColorR=1\nColorG=2\nColorB=3\n", 0xFF010203},
        {"ColorA=0\n", 0x00FFFFFF},
    };
    for (const auto &c : cases) {
        test::WriteFile(path, QByteArray("[Caption]\n") + c.Text);
        EXPECT_EQ(ReadTitleBarSkin(IniFile(path)).CaptionColor, c.Expected) << c.Text;
    }
}

} // namespace
} // namespace orrelin
