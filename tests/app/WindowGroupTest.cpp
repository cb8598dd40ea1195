// SPDX-License-Identifier: MIT
#include "app/WindowGroup.h"

#include "TestSupport.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "toolbar/ToolbarPanel.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

TEST(WindowGroupTest, FrameSizesFollowTheLook)
{
    // Ten different values, so that a size taken from the wrong field shows up as a wrong number.
    FrameMetrics m;
    m.LeftWidth = 1;
    m.LeftInActiveWidth = 2;
    m.TopHeight = 3;
    m.TopInActiveHeight = 4;
    m.TopRolledUpHeight = 5;
    m.TopRolledUpInActiveHeight = 6;
    m.RightWidth = 7;
    m.RightInActiveWidth = 8;
    m.BottomHeight = 9;
    m.BottomInActiveHeight = 10;
    // Expected lists left, right, top, bottom. Being active switches all four sizes, while rolling
    // up changes only the top one: 3 becomes 5 when active, 4 becomes 6 when inactive.
    const struct {
        bool Active, RolledUp;
        FrameSizes Expected;
    } cases[] = {
        {true, false, {1, 7, 3, 9}},
        {false, false, {2, 8, 4, 10}},
        {true, true, {1, 7, 5, 9}},
        {false, true, {2, 8, 6, 10}},
    };
    for (const auto &c : cases) {
        const FrameSizes f = FrameSizesFor(m, c.Active, c.RolledUp);
        // Tying the members compares the four sizes in one check without needing an equality
        // operator on FrameSizes.
        EXPECT_EQ(std::tie(f.Left, f.Right, f.Top, f.Bottom),
                  std::tie(c.Expected.Left, c.Expected.Right, c.Expected.Top, c.Expected.Bottom))
            << c.Active << c.RolledUp;
    }
}

TEST(WindowGroupTest, FramesSurroundTheMiddleRectangle)
{
    // The top frame owns both upper corners: it is 5 + 300 + 6 = 311 wide and starts at 100 - 5 =
    // 95. The side frames own the lower corners, 150 + 7 = 157 high, so the bottom frame is only
    // as wide as the middle. No two rectangles overlap.
    const GroupRects g = GroupRectsFor(QRect(100, 200, 300, 150), FrameSizes{5, 6, 20, 7});
    EXPECT_EQ(g.Top, QRect(95, 180, 311, 20));
    EXPECT_EQ(g.Middle, QRect(100, 200, 300, 150));
    EXPECT_EQ(g.Bottom, QRect(100, 350, 300, 7));
    EXPECT_EQ(g.Right, QRect(400, 200, 6, 157));
    EXPECT_EQ(g.Left, QRect(95, 200, 5, 157));
}

TEST(WindowGroupTest, HugeSkinSizesStayWithinRange)
{
    // The top width would be 10 plus twice INT_MAX, which overflows an int, so it has to be
    // clamped. The top edge, 0 - INT_MAX, still fits and must come out exact.
    const GroupRects g = GroupRectsFor(QRect(0, 0, 10, 10), FrameSizes{INT_MAX, INT_MAX, INT_MAX, INT_MAX});
    EXPECT_EQ(g.Top.width(), INT_MAX);
    EXPECT_EQ(g.Top.y(), -INT_MAX);
}

// Screen, Frames and Expected are in screen points, Picture is in device pixels. Rows that leave
// out Ratio get 1, where the two units are the same.
struct FitCase {
    QSize Screen;
    FrameSizes Frames;
    QSize Picture;
    QSize Expected;
    double Ratio = 1; // device pixels per screen point
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of FitCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.Picture.width() << "x" << c.Picture.height() << " on " << c.Screen.width() << "x"
        << c.Screen.height() << " at " << c.Ratio;
}

class FitToScreenTest : public ::testing::TestWithParam<FitCase> {};

// Runs once for each row of the table below, so one failing row does not hide the others.
TEST_P(FitToScreenTest, HalvesBothSidesUntilTheFramedPictureFits)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(FitToScreen(c.Picture, c.Screen, c.Frames, c.Ratio), c.Expected);
}

// A size equal to the screen still fits: 20 + 741 + 7 is exactly 768. 3000 by 10 takes two
// halvings, through 1500 by 5 to 750 by 2. Where the frames alone exceed the screen, halving must
// end at 0 by 0 instead of looping for ever. At ratio 2, 1901 by 1201 pixels is about 950 by 600
// points; 600 and 27 of frames exceed 540, so one halving gives 475 by 300.
INSTANTIATE_TEST_SUITE_P(
    Table, FitToScreenTest,
    ::testing::Values(FitCase{{1024, 768}, {5, 5, 20, 7}, {1015, 700}, {507, 350}},  // 1025 wide fails once
                      FitCase{{1024, 768}, {5, 5, 20, 7}, {1014, 741}, {1014, 741}}, // exactly at the limit
                      FitCase{{1024, 768}, {5, 5, 20, 7}, {3000, 10}, {750, 2}}, // both sides halve together
                      FitCase{{1024, 768}, {5, 5, 20, 7}, {0, 0}, {0, 0}},
                      FitCase{{1920, 1080}, {5, 5, 30, 5}, {3000, 2000}, {1500, 1000}},
                      FitCase{{1920, 1080}, {5, 5, 30, 5}, {1001, 751}, {1001, 751}},
                      FitCase{{1000, 700}, {0, 0, 0, 0}, {1001, 751}, {500, 375}}, // odd sides truncate
                      FitCase{{1280, 1024}, {5, 5, 20, 7}, {1600, 1000}, {800, 500}},
                      FitCase{{800, 600}, {500, 500, 0, 0}, {640, 480}, {0, 0}}, // frames alone too wide
                      FitCase{{800, 600}, {0, 0, 400, 400}, {0, 0}, {0, 0}},
                      FitCase{{800, 600}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {640, 480}, {0, 0}},
                      // On a screen of two device pixels per point a picture shows at its own
                      // pixels in half the points, and halves only when that does not fit.
                      FitCase{{960, 540}, {5, 5, 20, 7}, {800, 600}, {400, 300}, 2},
                      FitCase{{960, 540}, {5, 5, 20, 7}, {1901, 1201}, {475, 300}, 2},
                      FitCase{{960, 540}, {5, 5, 20, 7}, {1, 3}, {1, 2}, 2}, // never below a point
                      FitCase{{1280, 720}, {5, 5, 20, 7}, {800, 600}, {533, 400}, 1.5},
                      FitCase{{1280, 720}, {5, 5, 20, 7}, {800, 600}, {800, 600}, 0.5})); // counts as 1

class PlaceWindowGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Middle = Folder.Start();
        // Fixed sizes make the expected numbers independent of the skin the program starts with.
        // They are the same 5, 6, 20 and 7 as in the GroupRectsFor test, so both can be checked
        // against each other.
        test::EditSkin(*Middle, [](Skin &skin) {
            FrameMetrics &f = skin.Middle.Frames;
            f.LeftWidth = 5;
            f.RightWidth = 6;
            f.TopHeight = 20;
            f.TopRolledUpHeight = 12;
            f.BottomHeight = 7;
        });
    }

    // Must outlive Middle, which is started from it in SetUp(); members are destroyed in reverse
    // order.
    test::ProgramFolder Folder;
    std::unique_ptr<TfrmMiddle> Middle;
};

TEST_F(PlaceWindowGroupTest, PlacesTheFiveWindowsAndShowsTheFrames)
{
    // The arguments describe the middle window only. The frames are placed outside it, so the
    // group as a whole starts at (95, 180).
    Middle->PlaceWindowGroup(100, 200, 300, 150);
    EXPECT_EQ(Middle->frmTop->BoundsRect(), QRect(95, 180, 311, 20));
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 200, 300, 150));
    EXPECT_EQ(Middle->frmBottom->BoundsRect(), QRect(100, 350, 300, 7));
    EXPECT_EQ(Middle->frmRight->BoundsRect(), QRect(400, 200, 6, 157));
    EXPECT_EQ(Middle->frmLeft->BoundsRect(), QRect(95, 200, 5, 157));
    // The list names its element type so that the four frame pointers convert to their common
    // base, Form.
    for (Form *frame :
         std::initializer_list<Form *>{Middle->frmTop, Middle->frmLeft, Middle->frmRight, Middle->frmBottom})
        EXPECT_TRUE(frame->Visible());
    EXPECT_FALSE(Middle->Visible()) << "the application shows the middle window, not the placement";
    // Each frame rendered itself at its new size on the way.
    EXPECT_EQ(Middle->frmTop->LayeredPicture().size(), QSize(311, 20));
    EXPECT_EQ(Middle->frmRight->LayeredPicture().size(), QSize(6, 157));
}

TEST_F(PlaceWindowGroupTest, WhileRolledUpPlacesAllButShowsOnlyTheTitleBar)
{
    // Set before placing, because the placement reads it to choose the top frame's height and
    // which frames to show.
    Middle->RolledUp = true;
    Middle->PlaceWindowGroup(100, 200, 300, 150);
    // The rolled-up height of 12 replaces 20, so the title bar starts at 200 - 12 = 188 and its
    // lower edge still meets the middle rectangle. The bottom frame keeps its place at 350, though
    // hidden.
    EXPECT_EQ(Middle->frmTop->BoundsRect(), QRect(95, 188, 311, 12));
    EXPECT_EQ(Middle->frmBottom->BoundsRect(), QRect(100, 350, 300, 7));
    EXPECT_TRUE(Middle->frmTop->Visible());
    EXPECT_FALSE(Middle->frmBottom->Visible());
    EXPECT_FALSE(Middle->frmLeft->Visible());
    EXPECT_FALSE(Middle->frmRight->Visible());
}

TEST_F(PlaceWindowGroupTest, RenderFramesRendersAtTheGroupSizesWithoutMoving)
{
    // Starts from a small group, so that pictures of the right size later can only come from
    // RenderFrames().
    Middle->PlaceWindowGroup(100, 200, 10, 10);
    const QRect topBefore = Middle->frmTop->BoundsRect();
    // Takes the size of the middle window, not of a frame; each frame's picture size is derived
    // from it just as in a placement, for example 5 + 300 + 6 = 311 for the top.
    Middle->RenderFrames(300, 150);
    EXPECT_EQ(Middle->frmTop->LayeredPicture().size(), QSize(311, 20));
    EXPECT_EQ(Middle->frmLeft->LayeredPicture().size(), QSize(5, 157));
    EXPECT_EQ(Middle->frmBottom->LayeredPicture().size(), QSize(300, 7));
    EXPECT_EQ(Middle->frmRight->LayeredPicture().size(), QSize(6, 157));
    EXPECT_EQ(Middle->frmTop->BoundsRect().topLeft(), topBefore.topLeft());
    EXPECT_EQ(Middle->BoundsRect(), QRect(100, 200, 10, 10));
}

TEST_F(PlaceWindowGroupTest, MiddleWindowLaysOutToolbarAndPicturePanel)
{
    Middle->PlaceWindowGroup(0, 0, 300, 200);
    // The toolbar takes the top 53 rows and the picture panel the remaining 200 - 53 = 147.
    EXPECT_EQ(Middle->Toolbar->geometry(), QRect(0, 0, 300, 53));
    EXPECT_EQ(Middle->Image2->geometry(), QRect(0, 53, 300, 147));
    // The panel must follow at once, without another placement: the window stays 200 high, so the
    // panel grows to 160.
    Middle->Toolbar->SetToolbarHeight(40);
    EXPECT_EQ(Middle->Image2->geometry(), QRect(0, 40, 300, 160));
}

} // namespace
} // namespace orrelin
