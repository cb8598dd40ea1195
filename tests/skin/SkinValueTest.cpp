// SPDX-License-Identifier: MIT
#include "SkinFixture.h"
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "skin/Skin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace orrelin {
namespace {

using test::MarkAt;

// One image of a skin: its file name and where the value keeps it.
struct Slot {
    // Serves as the name to write the file under and as the label in failure messages.
    QString Name;
    // Returns a reference into the skin passed in, so that skin must outlive the use. The lambdas
    // stored here spell out their reference return type; without it they would return a copy, and
    // the reference handed on would dangle.
    std::function<const SkinImage &(const Skin &)> Of;
};

// Builds the list that ties file names to places in the skin value. A new image in Skin needs an
// entry here, or the tests that walk this list will not notice it. The order matters only for the
// markers derived from the index.
std::vector<Slot> EverySlot()
{
    std::vector<Slot> slots;
    slots.push_back(
        {QStringLiteral("bg.bmp"), [](const Skin &s) -> const SkinImage & { return s.Background; }});
    // The lambdas capture look by value because they run long after this loop variable is gone.
    for (const Look look : {Look::Active, Look::InActive, Look::RolledUp, Look::RolledUpInActive}) {
        const QString prefix = TitleStripPrefix(look);
        slots.push_back({prefix + QStringLiteral("left_top.png"),
                         [look](const Skin &s) -> const SkinImage & { return s.TitleStrips[look].LeftTop; }});
        slots.push_back({prefix + QStringLiteral("top.png"),
                         [look](const Skin &s) -> const SkinImage & { return s.TitleStrips[look].Top; }});
        slots.push_back(
            {prefix + QStringLiteral("right_top.png"),
             [look](const Skin &s) -> const SkinImage & { return s.TitleStrips[look].RightTop; }});
    }
    // Borders come in two versions, not four like the title strips, so a plain bool picks the set.
    for (const bool active : {true, false}) {
        const QString prefix = active ? QString() : QStringLiteral("inactive_");
        // Pointers to members let one lambda serve all five borders. The array dies at the end of
        // the round, which is why member is captured by value below.
        const std::pair<const char *, SkinImage BorderImages::*> borders[] = {
            {"left_middle.png", &BorderImages::LeftMiddle},
            {"left_bottom.png", &BorderImages::LeftBottom},
            {"right_middle.png", &BorderImages::RightMiddle},
            {"right_bottom.png", &BorderImages::RightBottom},
            {"bottom.png", &BorderImages::Bottom}};
        for (const auto &[name, member] : borders) {
            slots.push_back(
                {prefix + QString::fromLatin1(name), [active, member](const Skin &s) -> const SkinImage & {
                     return s.BordersFor(active).*member;
                 }});
        }
    }
    for (int b = 0; b < CaptionButtonCount; ++b) {
        // The names come from the program's own table, so a renamed button file is followed here
        // without an edit.
        const CaptionButtonFiles &files = CaptionButtonFileNames[std::size_t(b)];
        // Captured by value in the three lambdas below, since this helper goes out of scope with
        // each round.
        const auto button = [b](const Skin &s) -> const CaptionButtonImages & {
            return s.CaptionButtons[std::size_t(b)];
        };
        slots.push_back({QString::fromUtf16(files.Active),
                         [button](const Skin &s) -> const SkinImage & { return button(s).Active; }});
        slots.push_back({QString::fromUtf16(files.MouseOver),
                         [button](const Skin &s) -> const SkinImage & { return button(s).MouseOver; }});
        slots.push_back({QString::fromUtf16(files.InActive),
                         [button](const Skin &s) -> const SkinImage & { return button(s).InActive; }});
    }
    return slots;
}

TEST(SkinValueTest, DoubleDensityNamesPutTheMarkBeforeTheExtension)
{
    // The mark goes before the last dot of the file name itself. Dots in a folder part do not
    // count, with either separator, and a name whose only dot comes first has no extension, so
    // .png becomes .png@2x.
    const std::pair<const char *, const char *> cases[] = {
        {"top.png", "top@2x.png"}, {"bg.bmp", "bg@2x.bmp"},           {"a.b.png", "a.b@2x.png"},
        {"plain", "plain@2x"},     {"in.dir/name", "in.dir/name@2x"}, {"in.dir\\name", "in.dir\\name@2x"},
        {".png", ".png@2x"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(DoubleDensityName(QString::fromLatin1(name)), QString::fromLatin1(expected)) << name;
}

// Every image the windows draw reaches its own place in the value, and so does its variant.
TEST(SkinValueTest, EveryImageLandsInItsPlaceWithItsDoubleDensityVariant)
{
    const QTemporaryDir dir;
    test::SkinWriter writer(dir.path());
    const std::vector<Slot> slots = EverySlot();
    // 1 background + 4 looks x 3 strips + 2 versions x 5 borders + 4 buttons x 3 states = 35.
    // Without this check a lost entry would just make the loops shorter.
    ASSERT_EQ(slots.size(), 35u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Pictures get the markers 1 to 35 and variants 100 to 134. The ranges do not overlap, so
        // an exchange between two places, or between a picture and its variant, is visible.
        writer.Marked(slots[i].Name, QSize(4, 4), int(i) + 1)
            .Marked(DoubleDensityName(slots[i].Name), QSize(8, 8), int(i) + 100);
    }
    // The path ends in a slash here and has none in the tests below; ReadSkin has to accept both
    // forms.
    const std::shared_ptr<const Skin> skin = ReadSkin(dir.path() + u'/');
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SkinImage &image = slots[i].Of(*skin);
        EXPECT_EQ(image.Picture.size(), QSize(4, 4)) << slots[i].Name.toStdString();
        // Reads the far corner, which also shows that the picture was neither cropped nor scaled.
        EXPECT_EQ(MarkAt(image.Picture, 3, 3), (test::Mark{3, 3, int(i) + 1, 255}))
            << slots[i].Name.toStdString();
        EXPECT_EQ(image.Double.size(), QSize(8, 8)) << slots[i].Name.toStdString();
        EXPECT_EQ(MarkAt(image.Double, 7, 7).Marker, int(i) + 100) << slots[i].Name.toStdString();
    }
}

TEST(SkinValueTest, ImagesMissingBrokenOrNamedInAnotherCase)
{
    // Opening a fifo for reading normally blocks until a writer appears, so code that opened
    // whatever bears the right name would hang here. The byte array from encodeName lives until
    // the call ends, which keeps the pointer valid.
    const auto fifo = [](const QString &path) { mkfifo(QFile::encodeName(path).constData(), 0600); };
    const struct {
        const char *Name;
        std::function<void(test::SkinWriter &)> Write;
        int Picture; // the marker read for top.png, -1 for the empty picture
        int Double;  // the same for its variant
    } cases[] = {
        {"absent", [](test::SkinWriter &) {}, -1, -1},
        {"no variant", [](test::SkinWriter &w) { w.Marked(QStringLiteral("top.png"), QSize(4, 4), 1); }, 1,
         -1},
        {"both",
         [](test::SkinWriter &w) {
             w.Marked(QStringLiteral("top.png"), QSize(4, 4), 1)
                 .Marked(QStringLiteral("top@2x.png"), QSize(8, 8), 2);
         },
         1, 2},
        {"the variant alone",
         [](test::SkinWriter &w) { w.Marked(QStringLiteral("top@2x.png"), QSize(8, 8), 2); }, -1, 2},
        {"broken picture, good variant",
         [](test::SkinWriter &w) {
             // The two files are read independently: a broken picture does not take its variant
             // with it, and the next row checks the reverse.
             w.Garbage(QStringLiteral("top.png")).Marked(QStringLiteral("top@2x.png"), QSize(8, 8), 2);
         },
         -1, 2},
        {"good picture, broken variant",
         [](test::SkinWriter &w) {
             w.Marked(QStringLiteral("top.png"), QSize(4, 4), 1).Garbage(QStringLiteral("top@2x.png"));
         },
         1, -1},
        {"a PNG cut short",
         [](test::SkinWriter &w) {
             // A decoder may have produced some rows before the data ends. The picture must still
             // count as empty, not as half an image.
             test::WriteFile(w.Folder() + QStringLiteral("/top.png"), test::DamagedPng(QSize(40, 40)));
         },
         -1, -1},
        {"empty files",
         [](test::SkinWriter &w) {
             // The names exist but hold no bytes, and the result is the same as for absent files.
             test::WriteFile(w.Folder() + QStringLiteral("/top.png"), {});
             test::WriteFile(w.Folder() + QStringLiteral("/top@2x.png"), {});
         },
         -1, -1},
        {"names in another case",
         [](test::SkinWriter &w) {
             // The mark in the name is matched without regard to case too, as @2X shows.
             w.Marked(QStringLiteral("TOP.PNG"), QSize(4, 4), 1)
                 .Marked(QStringLiteral("Top@2X.Png"), QSize(8, 8), 2);
         },
         1, 2},
        {"the exact name before another case",
         [](test::SkinWriter &w) {
             // On a file system that tells case apart both files exist. Marker 1 from the exact
             // name must win over marker 3.
             w.Marked(QStringLiteral("Top.png"), QSize(4, 4), 3)
                 .Marked(QStringLiteral("top.png"), QSize(4, 4), 1);
         },
         1, -1},
        {"a folder and a fifo under the names",
         [&](test::SkinWriter &w) {
             // Both names are found in the listing, yet neither is a regular file, so both count
             // as missing.
             QDir().mkpath(w.Folder() + QStringLiteral("/top.png"));
             fifo(w.Folder() + QStringLiteral("/top@2x.png"));
         },
         -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh folder per row keeps files of one case from being found by the next.
        const QTemporaryDir dir;
        test::SkinWriter writer(dir.path());
        c.Write(writer);
        const std::shared_ptr<const Skin> skin = ReadSkin(dir.path());
        const SkinImage &top = skin->TitleStrips[Look::Active].Top;
        // The null test comes first because an empty picture has no pixel to read. The markers
        // used above start at 1, so -1 is free to mean empty.
        EXPECT_EQ(top.Picture.isNull() ? -1 : MarkAt(top.Picture, 0, 0).Marker, c.Picture);
        EXPECT_EQ(top.Double.isNull() ? -1 : MarkAt(top.Double, 0, 0).Marker, c.Double);
    }
}

TEST(SkinValueTest, HoldsWhatTheDescriptionGivesEveryWindow)
{
    const QTemporaryDir dir;
    const QByteArray values =
        "[general]\nname=Night\nauthor=Us\nnotes=Dark\n"
        "[left]\nWidth=5\nInActiveWidth=4\nResizeBorder1=1\nResizeBorder2=5\n"
        "[top]\nHeight=20\nRolledUpHeight=12\n"
        "[right]\nWidth=6\nResizeBorder1=2\nResizeBorder2=6\nResizeBorder3=22\nResizeBorder4=1\n"
        "[bottom]\nHeight=7\nResizeBorder1=3\nResizeBorder2=7\n"
        "[bg]\nColorR=10\n[Caption]\nText=Dusk\nAlphaActive=128\nFontSize=11\nInActiveX=20\n"
        "[Buttons]\nCloseAlign=2\nCloseX=-20\n";
    // The description is found in any case too.
    test::WriteFile(dir.filePath(QStringLiteral("Values.INI")), values);
    const std::shared_ptr<const Skin> skin = ReadSkin(dir.path());
    const IniFile file(dir.filePath(QStringLiteral("Values.INI")));
    // Compares the whole group with what its reader makes of the same file, so fields that are not
    // listed one by one are covered as well.
    EXPECT_EQ(skin->Middle, ReadMiddleSkinValues(file));
    EXPECT_EQ(skin->TitleBar, ReadTitleBarSkin(file));
    // The literal numbers are needed next to the comparisons above: two sides that both fell back
    // to defaults would be equal too.
    EXPECT_EQ(skin->Middle.Frames.LeftWidth, 5);
    EXPECT_EQ(skin->Middle.Caption, u"Dusk");
    EXPECT_EQ(skin->TitleBar.FontSize, 11);
    EXPECT_EQ(skin->TitleBar.CaptionRect[Look::InActive].X, 20);
    // Left and bottom describe two borders and leave the other two at 0; the right side uses all
    // four.
    EXPECT_EQ(skin->LeftBorders, (ResizeBorders{1, 5, 0, 0}));
    EXPECT_EQ(skin->RightBorders, (ResizeBorders{2, 6, 22, 1}));
    EXPECT_EQ(skin->BottomBorders, (ResizeBorders{3, 7, 0, 0}));
    EXPECT_EQ(skin->Info, (SkinInfo{QStringLiteral("Night"), QStringLiteral("Us"), QStringLiteral("Dark")}));
}

TEST(SkinValueTest, AFolderThatIsNotThereIsAnEmptySkin)
{
    const QTemporaryDir dir;
    // The folder is never created. The result is still a skin to dereference, holding default
    // values, rather than a null pointer.
    const std::shared_ptr<const Skin> skin = ReadSkin(dir.filePath(QStringLiteral("Gone/")));
    EXPECT_EQ(skin->Middle, MiddleSkinValues{});
    EXPECT_EQ(skin->TitleBar, TitleBarSkin{});
    EXPECT_EQ(skin->RightBorders, ResizeBorders{});
    EXPECT_EQ(skin->Info, SkinInfo{});
    for (const Slot &slot : EverySlot()) {
        EXPECT_TRUE(slot.Of(*skin).Picture.isNull()) << slot.Name.toStdString();
        EXPECT_TRUE(slot.Of(*skin).Double.isNull()) << slot.Name.toStdString();
    }
}

} // namespace
} // namespace orrelin
