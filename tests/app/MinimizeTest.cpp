// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

TEST(MinimizeTest, TheGroupGoesAndComesBackTogether)
{
    const test::ProgramFolder folder;
    const auto middle = folder.Start();
    middle->SkinFrames = {5, 5, 20, 20, 20, 20, 5, 5, 5, 5};
    middle->PlaceWindowGroup(100, 100, 200, 150);
    middle->Show();
    const std::initializer_list<Form *> frames{middle->frmTop, middle->frmLeft, middle->frmRight,
                                               middle->frmBottom};

    middle->MinimizeGroup();
    EXPECT_TRUE(middle->windowState() & Qt::WindowMinimized);
    for (Form *frame : frames)
        EXPECT_FALSE(frame->NativeShown());

    middle->showNormal();
    for (Form *frame : frames)
        EXPECT_TRUE(frame->NativeShown());
    EXPECT_EQ(middle->frmTop->geometry(), QRect(95, 80, 210, 20)) << "back where it was";
}

} // namespace
} // namespace orrelin
