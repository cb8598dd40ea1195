// SPDX-License-Identifier: MIT
#include "ButtonSetFixture.h"
#include "platform/FolderMenu.h"
#include "platform/Paths.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"

#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::ButtonSection;
using test::WriteButtonSet;

// Drives a real toolbar with mouse and tooltip events and checks hits, hover state, painted
// colours and the commands that run. Each test gets a fresh program folder whose button set is
// written before the start, then a shown window. The pictures tell the states apart by colour: red
// at rest, green under the pointer, grey when inactive.
class ToolbarInteractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two buttons; "zoomin" overlaps "zoomout" from x = 20 to 31.
        WriteButtonSet(Folder.File(QStringLiteral("Buttons/Default")),
                       "[Main]\nNumOfButtons=3\nToolbarHeight=40\n" +
                           ButtonSection(0, QStringLiteral("zoomin"), 0, 4) +
                           ButtonSection(1, QStringLiteral("zoomout"), 20, 4) +
                           ButtonSection(2, QStringLiteral("zoomactual"), 100, 4),
                       {QStringLiteral("zoomin"), QStringLiteral("zoomout"), QStringLiteral("zoomactual")});
        Middle = Folder.Start();
        // At 300 pixels wide all three buttons fit, and x = 250 lies on the toolbar but past the
        // last button, which the tests use as empty ground.
        Middle->PlaceWindowGroup(0, 0, 300, 200);
        Middle->Show();
    }

    // grab() has the toolbar paint itself anew, so this shows its present state, not what was last
    // on the screen.
    QColor Shown(QPoint p) const { return Middle->Toolbar->grab().toImage().pixelColor(p); }
    TSkinButton &Button(size_t i) const { return *Middle->Toolbar->ButtonList.at(i); }

    test::ProgramFolder Folder;
    std::unique_ptr<TfrmMiddle> Middle;
};

TEST_F(ToolbarInteractionTest, FirstButtonInListOrderWinsOverlapsAndEdgesAreIncluded)
{
    // Hit testing and drawing disagree on purpose in the overlap: at x = 25 the first button in
    // the list takes the mouse while the second covers it.
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(25, 10), &Button(0))
        << "the earlier button wins, though drawn below";
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(0, 10), nullptr) << "its transparent left column does not hit";
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(100, 10), nullptr);
    // The third button spans x = 100 to 131 and y = 4 to 35, so (131, 35) is its last pixel and
    // (132, 36) is one step past the corner.
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(101, 10), &Button(2));
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(131, 35), &Button(2));
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(132, 36), nullptr)
        << "past the picture there is nothing to hit";
    EXPECT_EQ(Shown(QPoint(25, 10)), QColor(255, 0, 0)) << "the later button is drawn on top";
}

TEST_F(ToolbarInteractionTest, ButtonsShowTheirCommandAndKeyAsTooltip)
{
    // The empty case stands last, so that a tooltip is showing for it to take away.
    const struct {
        QPoint At;
        const char *Text;
    } cases[] = {{{25, 10}, "Zoom in (+)"}, {{110, 10}, "Actual size (1)"}, {{250, 10}, ""}};
    for (const auto &c : cases) {
        // Sent directly, so the test need not wait for Qt's hover delay; the handler has run by
        // the time sendEvent() returns.
        QHelpEvent help(QEvent::ToolTip, c.At, Middle->Toolbar->mapToGlobal(c.At));
        QCoreApplication::sendEvent(Middle->Toolbar, &help);
        // Over no button the tooltip goes, after Qt's short fade.
        if (*c.Text == 0)
            QTRY_VERIFY(!QToolTip::isVisible());
        else
            EXPECT_EQ(QToolTip::text().toStdString(), c.Text);
    }
}

TEST_F(ToolbarInteractionTest, HoverLightsOneButtonAndLeavingClearsIt)
{
    QTest::mouseMove(Middle->Toolbar, QPoint(110, 10));
    EXPECT_TRUE(Button(2).MouseOver);
    EXPECT_EQ(Shown(QPoint(110, 10)), QColor(0, 255, 0));

    // Goes straight from one button to another without leaving the toolbar, so the old one has to
    // be cleared by the move itself.
    QTest::mouseMove(Middle->Toolbar, QPoint(10, 10));
    EXPECT_FALSE(Button(2).MouseOver);
    EXPECT_TRUE(Button(0).MouseOver);
    EXPECT_EQ(Shown(QPoint(110, 10)), QColor(255, 0, 0));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Middle->Toolbar, &leave);
    EXPECT_FALSE(Button(0).MouseOver);
    EXPECT_EQ(Shown(QPoint(10, 10)), QColor(255, 0, 0));
}

TEST_F(ToolbarInteractionTest, ReleaseOverAButtonRunsItsCommandOnce)
{
    QTest::mouseClick(Middle->Toolbar, Qt::LeftButton, {}, QPoint(10, 10));
    // Each "zoomin" doubles the zoom, from 1 to 2 and then to 4, so a command that ran twice for
    // one click would show at once.
    EXPECT_EQ(Middle->Image2->Zoom, 2);
    QTest::mouseClick(Middle->Toolbar, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_EQ(Middle->Image2->Zoom, 4);
    // Pressed elsewhere, released over "zoomactual".
    QTest::mousePress(Middle->Toolbar, Qt::LeftButton, {}, QPoint(250, 10));
    // The release alone decides: where the button went down does not matter.
    QTest::mouseRelease(Middle->Toolbar, Qt::LeftButton, {}, QPoint(110, 10));
    EXPECT_EQ(Middle->Image2->Zoom, 1);
    QTest::mouseClick(Middle->Toolbar, Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(Middle->Image2->Zoom, 1);
}

TEST_F(ToolbarInteractionTest, InactiveLookShowsInactivePictures)
{
    Middle->IsActive = false;
    Middle->Toolbar->RedrawButtons();
    EXPECT_EQ(Shown(QPoint(110, 10)), QColor(128, 128, 128));
}

TEST_F(ToolbarInteractionTest, SetMenuListsFoldersAndKeepsNamesExactly)
{
    WriteButtonSet(Folder.File(QStringLiteral("Buttons/R&B")),
                   "[Main]\nNumOfButtons=1\nToolbarHeight=30\n" +
                       ButtonSection(0, QStringLiteral("open"), 0, 0),
                   {QStringLiteral("open")});
    test::WriteFile(Folder.File(QStringLiteral("Buttons/readme.txt")), "not a set");
    QStringList names = ListSubfolders(Folder.File(QStringLiteral("Buttons")));
    // Sorted so that the check does not depend on the order in which the folders are listed.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Default"), QStringLiteral("R&B")}));

    QMenu menu;
    FillFolderMenu(menu, {QStringLiteral("R&B")});
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), u"R&&B") << "no mnemonic may eat the ampersand";
    // The shown text has its ampersand doubled, so it is no folder name; the exact name has to
    // come back from the item by this way.
    EXPECT_EQ(FolderOfItem(*menu.actions()[0]), u"R&B");

    // Hovers a button of the old set first. The new set's button lies under the same point, so the
    // check below would catch a hover state carried over.
    QTest::mouseMove(Middle->Toolbar, QPoint(10, 10));
    Middle->DUMMYITEM1Click(FolderOfItem(*menu.actions()[0]));
    // Fatal on failure, because the checks below read the new set's list.
    ASSERT_TRUE(test::WaitForSwitches(*Middle));
    EXPECT_EQ(Middle->ButtonSetDir, u"Buttons\\R&B");
    ASSERT_EQ(Middle->Toolbar->ButtonList.size(), 1u);
    EXPECT_EQ(Middle->Toolbar->ButtonList[0]->Action, u"open");
    EXPECT_FALSE(Middle->Toolbar->ButtonList[0]->MouseOver) << "no button is hovered until the mouse moves";
    EXPECT_EQ(Middle->ToolbarHeight(), 30);
}

} // namespace
} // namespace orrelin
