// SPDX-License-Identifier: MIT
#include "SkinFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// The skin gives the left and top frames smaller inactive sizes, so switching between the two
// states shows what moves. Around a middle at 100, 100 the top frame is 8 + 300 + 8 = 316 wide
// when active and 4 + 300 + 8 = 312 when not, while its corner stays at 92, 80.
TEST(LookTest, DeactivationCalmsTheTitleBarAndResizesFramesWhereTheyStand)
{
    const test::ProgramFolder folder;
    test::SkinWriter(folder.File(QStringLiteral("Skins/Default")))
        .Values("[left]\nWidth=8\nInActiveWidth=4\n[right]\nWidth=8\nInActiveWidth=8\n[top]\nHeight=20\n"
                "InActiveHeight=16\n[bottom]\nHeight=8\nInActiveHeight=8\n[Caption]\nAlphaActive="
                "255\nAlphaInActive=384\n")
        .Marked(QStringLiteral("left_top.png"), QSize(8, 20), 1);
    const auto middle = folder.Start();
    middle->PlaceWindowGroup(100, 100, 300, 200);
    middle->Show();

    middle->ApplicationEvents1Deactivate();
    EXPECT_FALSE(middle->IsActive);
    EXPECT_EQ(middle->frmTop->CaptionAlpha, 128) << "the low 8 bits of 384";
    EXPECT_EQ(middle->frmTop->LayeredAlpha(), 128);
    EXPECT_EQ(middle->frmTop->BoundsRect(), QRect(92, 80, 312, 16)) << "same place, the inactive size";
    // Its left edge stays at 92, so at width 4 it ends at 96, short of the middle window at 100.
    // The height is the middle's 200 plus the bottom frame's 8.
    EXPECT_EQ(middle->frmLeft->BoundsRect(), QRect(92, 100, 4, 208))
        << "narrower, no longer touching the middle";

    middle->ApplicationEvents1Activate();
    EXPECT_EQ(middle->frmTop->CaptionAlpha, 255);
    EXPECT_EQ(middle->frmTop->BoundsRect(), QRect(92, 80, 316, 20));
    middle->PlaceWindowGroup(100, 100, 300, 200);
    EXPECT_EQ(middle->frmLeft->BoundsRect(), QRect(92, 100, 8, 208));
}

TEST(LookTest, ASkinWithoutCaptionValuesStaysOpaque)
{
    const test::ProgramFolder folder;
    const auto middle = folder.Start();
    // No skin is written in this test, so nothing sets an alpha and losing the focus must not dim
    // the title bar.
    middle->ApplicationEvents1Deactivate();
    EXPECT_EQ(middle->frmTop->CaptionAlpha, 255);
    middle->ApplicationEvents1Activate();
    EXPECT_EQ(middle->frmTop->CaptionAlpha, 255);
}

} // namespace
} // namespace orrelin
