// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "view/FileDrop.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace orrelin {
namespace {

TEST(MinimizeTest, TheGroupGoesAndComesBackTogether)
{
    const test::ProgramFolder folder;
    const auto middle = folder.Start();
    test::EditSkin(*middle, [](Skin &skin) { skin.Middle.Frames = {5, 5, 20, 20, 20, 20, 5, 5, 5, 5}; });
    middle->PlaceWindowGroup(100, 100, 200, 150);
    middle->Show();
    const std::initializer_list<Form *> frames{middle->frmTop, middle->frmLeft, middle->frmRight,
                                               middle->frmBottom};

    // One window holds the whole group: minimising it takes every frame along.
    for (Form *frame : frames)
        EXPECT_EQ(frame->window(), middle->window());
    middle->MinimizeGroup();
    EXPECT_TRUE(middle->Group().windowState() & Qt::WindowMinimized);

    middle->Group().showNormal();
    EXPECT_FALSE(middle->Group().isMinimized());
    for (Form *frame : frames)
        EXPECT_TRUE(frame->NativeShown());
    EXPECT_EQ(middle->frmTop->BoundsRect(), QRect(95, 80, 210, 20)) << "back where it was";
    EXPECT_EQ(test::GroupFramingFault(*middle), QString());
}

} // namespace
} // namespace orrelin

namespace orrelin {
namespace {

// A middle window without area is kept off the screen. Minimising maps it (the taskbar needs
// it); restored, it must go off the screen again rather than show its last size there, and the
// next picture puts it on the screen where the group stands.
TEST(MinimizeTest, AnEmptyMiddleWindowComesBackWithTheNextPicture)
{
    const test::ProgramFolder folder;
    const test::ScreenSizeScope screen(QSize(1280, 1024));
    const QString good = test::WritePicture(folder.File(QStringLiteral("good.png")), QSize(200, 150));
    const struct {
        const char *Name;
        std::function<void(TfrmMiddle &)> Restore;
    } restores[] = {
        {"shown normal again", [](TfrmMiddle &m) { m.Group().showNormal(); }},
        {"restored by the window manager",
         [](TfrmMiddle &m) { m.Group().setWindowState(m.Group().windowState() & ~Qt::WindowMinimized); }},
    };
    for (const auto &r : restores) {
        SCOPED_TRACE(r.Name);
        const auto middle = folder.Start();
        test::EditSkin(*middle, [](Skin &skin) { skin.Middle.Frames = {5, 5, 20, 20, 20, 20, 5, 5, 5, 5}; });
        middle->Show();
        // No file makes one any more; a settings file may still ask for one.
        middle->PlaceWindowGroup(middle->Left(), middle->Top(), 0, middle->ToolbarHeight());
        ASSERT_EQ(middle->Width(), 0);
        EXPECT_EQ(test::GroupFramingFault(*middle), QString());

        middle->MinimizeGroup();
        r.Restore(*middle);
        QCoreApplication::processEvents();
        EXPECT_EQ(test::GroupFramingFault(*middle), QString());

        middle->FileDrop1->Files() = QStringList{good};
        middle->FileDrop1Drop();
        ASSERT_TRUE(test::WaitForPicture(*middle));
        EXPECT_FALSE(middle->Group().isMinimized());
        EXPECT_EQ(test::GroupFramingFault(*middle), QString());
        for (Form *frame : std::initializer_list<Form *>{middle->frmTop, middle->frmLeft, middle->frmRight,
                                                         middle->frmBottom})
            EXPECT_TRUE(frame->NativeShown());
    }
}

} // namespace
} // namespace orrelin

namespace orrelin {
namespace {

// Restoring shows again only what the group's state shows: a group rolled up while minimised
// comes back as its title bar alone.
TEST(MinimizeTest, RestoringARolledUpGroupShowsTheTitleBarAlone)
{
    const test::ProgramFolder folder;
    const auto middle = folder.Start();
    test::EditSkin(*middle, [](Skin &skin) { skin.Middle.Frames = {5, 5, 20, 20, 20, 20, 5, 5, 5, 5}; });
    middle->PlaceWindowGroup(100, 100, 200, 150);
    middle->Show();
    middle->MinimizeGroup();
    middle->SetRolledUp(true);
    middle->Group().setWindowState(middle->Group().windowState() & ~Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(middle->frmTop->NativeShown());
    for (Form *window :
         std::initializer_list<Form *>{middle.get(), middle->frmLeft, middle->frmRight, middle->frmBottom})
        EXPECT_FALSE(window->NativeShown());
    EXPECT_EQ(test::GroupFramingFault(*middle), QString());
}

} // namespace
} // namespace orrelin
