// SPDX-License-Identifier: MIT
#include "SkinFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "skin/Skin.h"

#include <QDir>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::MarkAt;

// A skin with a picture, marked by its own number, for every image of every look.
void WriteWholeSkin(test::SkinWriter &skin, int base)
{
    // Both the open and the rolled-up heights are 24, so RenderEveryLook can use one title bar
    // size for every look.
    skin.Values(
        "[left]\nWidth=6\nInActiveWidth=6\n[right]\nWidth=6\nInActiveWidth=6\n"
        "[top]\nHeight=24\nInActiveHeight=24\nRolledUpHeight=24\nRolledUpInActiveHeight=24\n"
        "[bottom]\nHeight=6\nInActiveHeight=6\n"
        "[Caption]\nText=Harbour\nFontName=DejaVu Sans\nFontSize=12\n"
        "[Buttons]\nCloseAlign=2\nCloseX=-20\nCloseY=2\nMinAlign=2\nMinX=-40\nMinY=2\nMaxAlign=2\nMaxX=-60\n"
        "MaxY=2\nRollAlign=2\nRollX=-80\nRollY=2\n");
    // Counts on through the three loops: strips take base to base + 11, borders base + 12 to base
    // + 21, and caption buttons the rest. Different bases tell the pictures of two skins apart.
    int marker = base;
    for (const char *prefix : {"", "inactive_", "rolled_", "rolled_inactive_"}) {
        for (const char *name : {"left_top.png", "top.png", "right_top.png"})
            skin.Marked(QString::fromLatin1(prefix) + QString::fromLatin1(name), QSize(10, 24), marker++);
    }
    for (const char *prefix : {"", "inactive_"}) {
        for (const char *name :
             {"left_middle.png", "left_bottom.png", "right_middle.png", "right_bottom.png", "bottom.png"})
            skin.Marked(QString::fromLatin1(prefix) + QString::fromLatin1(name), QSize(6, 8), marker++);
    }
    for (const auto &files : CaptionButtonFileNames) {
        for (const char16_t *name : {files.Active, files.MouseOver, files.InActive})
            skin.Marked(QString::fromUtf16(name), QSize(12, 12), marker++);
    }
}

// Every frame rendered in every look, the mouse over the close button in half of them.
std::vector<QImage> RenderEveryLook(TfrmMiddle &middle)
{
    // Eight looks of four pictures each, so picture i is frame i % 4 of look i / 4. Activity
    // changes slowest, then rolling, then hovering. Index 16 is therefore the title bar of look 4,
    // the first inactive one.
    std::vector<QImage> pictures;
    for (const bool active : {true, false}) {
        for (const bool rolledUp : {false, true}) {
            for (const int hover : {0, 1}) {
                // The state is set directly, without rolling or activating the windows, so the
                // pictures depend on nothing but these fields and the sizes given.
                middle.IsActive = active;
                middle.RolledUp = rolledUp;
                middle.frmTop->HoverButton = hover;
                middle.frmTop->RenderFrame(300, 24);
                middle.frmLeft->RenderFrame(6, 200);
                middle.frmRight->RenderFrame(6, 200);
                middle.frmBottom->RenderFrame(288, 6);
                // Top, left, right, bottom: the tests index the result by this order. The vector
                // holds QImage copies, which share pixels until one is drawn on, so a later render
                // does not change them.
                for (const FrameWindow *frame : std::initializer_list<const FrameWindow *>{
                         middle.frmTop, middle.frmLeft, middle.frmRight, middle.frmBottom})
                    pictures.push_back(frame->LayeredPicture());
            }
        }
    }
    // Puts the starting state back, so a second call on the same window can be compared with the
    // first.
    middle.IsActive = true;
    middle.RolledUp = false;
    middle.frmTop->HoverButton = 0;
    return pictures;
}

class SkinValueFramesTest : public ::testing::Test {
protected:
    // Folder comes first because Skin's initialiser takes its path from it.
    test::ProgramFolder Folder;
    test::ScreenSizeScope Screen{QSize(1280, 1024)};
    test::SkinWriter Skin{Folder.File(QStringLiteral("Skins/Default"))};
};

TEST_F(SkinValueFramesTest, FramesDrawFromTheSkinReadAndNeverFromItsFolder)
{
    WriteWholeSkin(Skin, 1);
    const auto middle = Folder.Start();
    const std::vector<QImage> before = RenderEveryLook(*middle);
    // Each look draws its own strips and borders: the title bar's left corner and the left edge,
    // active, rolled up, and inactive.
    EXPECT_EQ(MarkAt(before[0], 0, 0).Marker, 1);
    // With base 1 the active left edge is 13 and the inactive one 18. Rolling up changes the
    // strips, from 1 to 7 here, but leaves the active left edge at 13.
    EXPECT_EQ(MarkAt(before[1], 0, 0).Marker, 13);
    EXPECT_EQ(MarkAt(before[8], 0, 0).Marker, 7);
    EXPECT_EQ(MarkAt(before[9], 0, 0).Marker, 13);
    EXPECT_EQ(MarkAt(before[16], 0, 0).Marker, 4);
    EXPECT_EQ(MarkAt(before[17], 0, 0).Marker, 18);

    // After the rename, any image looked up again in the skin's folder would be missing, and the
    // second set of pictures would differ.
    ASSERT_TRUE(QDir().rename(Skin.Folder(), Folder.File(QStringLiteral("Skins/Elsewhere"))));
    const std::vector<QImage> after = RenderEveryLook(*middle);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "frame " << i % 4 << " of look " << i / 4;
}

TEST_F(SkinValueFramesTest, ASwitchKeepsTheSkinInUseUntilTheNewOneIsReadAndTheLastAskedWins)
{
    // The bases 1, 101 and 201 make each mark tell which skin it came from.
    WriteWholeSkin(Skin, 1);
    test::SkinWriter first(Folder.File(QStringLiteral("Skins/First")));
    WriteWholeSkin(first, 101);
    first.Values("[general]\nname=First\n[left]\nWidth=3\n");
    test::SkinWriter second(Folder.File(QStringLiteral("Skins/Second")));
    WriteWholeSkin(second, 201);
    second.Values("[general]\nname=Second\n[left]\nWidth=9\n[top]\nHeight=24\n");
    const auto middle = Folder.Start();
    middle->PlaceWindowGroup(100, 100, 300, 200);
    // Has to exist before the choices are made, so that the skin's message is recorded.
    const test::MessageBoxCatcher boxes;

    middle->frmTop->DUMMY1Click(QStringLiteral("First"));
    // Asked for before the first switch has been waited for, so both requests are outstanding
    // together.
    middle->frmTop->DUMMY1Click(QStringLiteral("Second"));
    EXPECT_TRUE(middle->SkinSwitching());
    EXPECT_EQ(middle->SkinDir, u"Skins/Default") << "in use until the new one is read";
    EXPECT_EQ(middle->CurrentFrames().Left, 6);

    ASSERT_TRUE(test::WaitForSwitches(*middle));
    // Compared as exact text: after a switch the separator is a backslash, while the starting
    // value has a slash.
    EXPECT_EQ(middle->SkinDir, u"Skins\\Second");
    EXPECT_EQ(middle->CurrentFrames().Left, 9);
    // The edge grows outwards from the middle window, which stays at 100: 100 - 9 = 91.
    EXPECT_EQ(middle->frmLeft->BoundsRect(), QRect(91, 100, 9, 200));
    const QImage &title = middle->frmTop->LayeredPicture();
    // right_top.png is the third picture written, so it is 201 + 2.
    EXPECT_EQ(MarkAt(title, title.width() - 1, title.height() - 1).Marker, 203) << "its right corner";
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the skin passed over is never shown";
    // This skin gives neither author nor notes, and the fixed words around them stay.
    EXPECT_EQ(boxes.Boxes()[0].Text, u"Second by \n\nNotes:\n");
}

} // namespace
} // namespace orrelin
