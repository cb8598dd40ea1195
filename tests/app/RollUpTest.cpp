// SPDX-License-Identifier: MIT
#include "app/RollUp.h"

#include "TestSupport.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Lists the heights from one end to the other, the end included when a step lands on it: 105 to 15
// by -10 gives 105, 95 and so on to 15. The step must not be zero, or the loop would not move on.
std::vector<int> Range(int from, int to, int step)
{
    std::vector<int> v;
    for (int h = from; step > 0 ? h <= to : h >= to; h += step)
        v.push_back(h);
    return v;
}

TEST(RollUpTest, StepsGoInTenths)
{
    // A step is a tenth of the height, rounded down, and the list ends with the last height still
    // above one step: 100 stops at 20, because 10 would equal the step, and 105 stops at 15. Below
    // 10 the step would be zero, so there are no heights at all.
    EXPECT_EQ(RollUpHeights(100), Range(100, 20, -10));
    EXPECT_EQ(RollUpHeights(105), Range(105, 15, -10));
    EXPECT_EQ(RollUpHeights(10), Range(10, 2, -1));
    EXPECT_EQ(RollUpHeights(20), Range(20, 4, -2));
    for (const int h : {0, 1, 9, -50})
        EXPECT_TRUE(RollUpHeights(h).empty()) << h;

    // On the way down the list starts at 0, stays below the height less one step, and then jumps
    // to the exact height: 80 and then 100, or 90 and then 105.
    auto down100 = Range(0, 80, 10);
    down100.push_back(100);
    EXPECT_EQ(RollDownHeights(100), down100);
    auto down105 = Range(0, 90, 10);
    down105.push_back(105);
    EXPECT_EQ(RollDownHeights(105), down105);
    EXPECT_EQ(RollDownHeights(0), std::vector<int>{0});
    EXPECT_EQ(RollDownHeights(7), std::vector<int>{7});
    // Counting up to the largest int must neither overflow nor miss the exact last value.
    EXPECT_EQ(RollDownHeights(INT_MAX).back(), INT_MAX);
}

class RollUpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The five sizes all differ, so a mixed-up side shows in the rectangles: the title bar is
        // 5 + 300 + 6 = 311 wide. They are set before the group is placed, so the placement
        // already uses them.
        test::EditSkin(*Middle, [](Skin &skin) {
            FrameMetrics &f = skin.Middle.Frames;
            f.LeftWidth = 5;
            f.RightWidth = 6;
            f.TopHeight = 20;
            f.TopRolledUpHeight = 14;
            f.BottomHeight = 7;
        });
        Middle->PlaceWindowGroup(100, 200, 300, 100);
        Middle->Show();
    }

    // Must stand before Middle, which is started from it and has to be destroyed before the folder
    // goes.
    test::ProgramFolder Folder;
    std::unique_ptr<TfrmMiddle> Middle = Folder.Start();
};

TEST_F(RollUpWindowTest, RollsUpToTheTitleBarAndDownAgain)
{
    Middle->SetRolledUp(true);
    EXPECT_TRUE(Middle->RolledUp);
    EXPECT_FALSE(Middle->RollingUp);
    EXPECT_EQ(Middle->UnrolledHeight, 100);
    // SetRolledUp has run through all its steps when it returns. From 100 the last step is 20, so
    // the hidden bottom frame stands at 200 + 20 = 220.
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 200, 300, 20)) << "the last step's height stays";
    EXPECT_EQ(Middle->frmBottom->BoundsRect(), QRect(100, 220, 300, 7));
    for (QWidget *w :
         std::initializer_list<QWidget *>{Middle.get(), Middle->frmBottom, Middle->frmLeft, Middle->frmRight})
        EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(Middle->Visible()) << "the visibility property is not touched";
    EXPECT_EQ(Middle->frmTop->LayeredPicture().size(), QSize(311, 14))
        << "the title bar takes its rolled-up height";

    Middle->SetRolledUp(false);
    EXPECT_FALSE(Middle->RolledUp);
    EXPECT_FALSE(Middle->RollingDown);
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 200, 300, 100));
    EXPECT_EQ(Middle->frmLeft->BoundsRect(), QRect(95, 200, 5, 107));
    EXPECT_EQ(Middle->frmBottom->BoundsRect(), QRect(100, 300, 300, 7));
    EXPECT_TRUE(Middle->isVisible());
    EXPECT_EQ(Middle->frmTop->LayeredPicture().size(), QSize(311, 20));
}

TEST_F(RollUpWindowTest, PlacementsWhileRolledUpKeepTheLowerWindowsHidden)
{
    Middle->SetRolledUp(true);
    Middle->PlaceWindowGroup(100, 200, 320, 320);
    EXPECT_FALSE(Middle->isVisible());
    EXPECT_FALSE(Middle->frmBottom->isVisible());
    Middle->SetRolledUp(false);
    // The height given while rolled up is dropped: rolling down returns to the 100 remembered when
    // it rolled up, not to 320.
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 200, 320, 100))
        << "the width then current, the unrolled height";
}

TEST_F(RollUpWindowTest, ClosingWhileRolledUpStoresTheHeightItRollsDownTo)
{
    Middle->SetRolledUp(true);
    ASSERT_LT(Middle->Height(), 100);
    EXPECT_EQ(Middle->WindowedBounds(), QRect(100, 200, 300, 100));
    // Destroying the window writes the placement, so this has to come before the settings are
    // read.
    Middle.reset();
    const IniFile settings(Folder.SettingsPath());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Height"), 0), 100);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Width"), 0), 300);
}

TEST_F(RollUpWindowTest, SmallHeightsNeverLoop)
{
    for (const int height : {0, 1, 9}) {
        Middle->PlaceWindowGroup(100, 200, 300, height);
        // These heights have no steps to run through, yet the windows must still be hidden, and
        // rolling down must go straight back to the same height.
        Middle->SetRolledUp(true);
        EXPECT_FALSE(Middle->isVisible());
        Middle->SetRolledUp(false);
        EXPECT_EQ(Middle->Height(), height);
    }
}

} // namespace
} // namespace orrelin
