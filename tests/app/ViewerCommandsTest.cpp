// SPDX-License-Identifier: MIT
#include "ButtonSetFixture.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// A picture whose four quadrants have four colours, to see turns and mirrors.
QImage Quadrants(QSize size)
{
    // QImage leaves a new picture's pixels uninitialised, so the loops below must write each one.
    // Whole-picture comparisons in the tests depend on that.
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // Integer halves: at 40 by 30, red covers x 0 to 19 and y 0 to 14, with green below it, blue
    // beside it and white diagonally opposite.
    const int w = size.width(), h = size.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y,
                             x < w / 2 ? (y < h / 2 ? 0xffff0000 : 0xff00ff00)
                                       : (y < h / 2 ? 0xff0000ff : 0xffffffff));
    }
    return picture;
}

class ViewerCommandsTest : public ::testing::Test {
protected:
    // Goes through a button's action text, as a toolbar click would name it. The button lives only
    // for this call, so a test can see only what the command leaves behind in Middle.
    void Run(const QString &action)
    {
        TSkinButton button(Middle.get());
        button.Action = action;
        button.ExecuteAction();
    }

    // Declared before Middle, because Start() needs the folder and members are destroyed in
    // reverse order: the window goes first, its folder after it.
    test::ProgramFolder Folder;
    std::unique_ptr<TfrmMiddle> Middle = Folder.Start();
};

// Zooming out is an integer halving that stops at 1, so 5 gives 2 and 3 gives 1. Zooming in
// doubles, but 1 << 30 stays as it is, since twice that no longer fits an int. Case is ignored,
// while an inner or leading space makes the name unknown and leaves the zoom alone.
TEST_F(ViewerCommandsTest, ZoomStepsByPowersOfTwo)
{
    const struct {
        int Start;
        const char *Action;
        int Expected;
    } cases[] = {{1, "zoomin", 2},  {4, "ZoomIn", 8},      {8, "ZOOMOUT", 4},
                 {2, "zoomout", 1}, {1, "zoomout", 1},     {3, "zoomout", 1},
                 {5, "zoomout", 2}, {64, "zoomactual", 1}, {1 << 30, "zoomin", 1 << 30},
                 {4, "zoom in", 4}, {4, "zoom", 4},        {4, "", 4},
                 {4, " zoomin", 4}};
    for (const auto &c : cases) {
        // Set afresh for each row, so no row depends on the zoom the previous one left.
        Middle->Image2->Zoom = c.Start;
        Run(QString::fromLatin1(c.Action));
        EXPECT_EQ(Middle->Image2->Zoom, c.Expected) << c.Start << " " << c.Action;
    }
}

TEST_F(ViewerCommandsTest, QuarterTurnsSwapThePictureSidesUnderTheSameToolbar)
{
    Middle->Image2->CurrentImage = Quadrants(QSize(800, 600));
    Middle->PlaceWindowGroup(10, 20, 800, Middle->MiddleHeightFor(600));
    // Stops here if the panel does not match the picture at the start, since the sizes checked
    // after the turn would then mean nothing.
    ASSERT_EQ(Middle->Image2->size(), QSize(800, 600));
    // A clockwise turn takes (x, y) of the 800 by 600 picture to (599 - y, x). Red therefore lands
    // on x 300 to 599 and y 0 to 399, and the pixel probed below, (500, 100), comes from (100,
    // 99).
    Run(QStringLiteral("rotate90right"));
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(600, 800));
    // The turned picture keeps its proportions: the panel turns, the toolbar keeps its height.
    EXPECT_EQ(Middle->Image2->size(), QSize(600, 800));
    EXPECT_EQ(Middle->Toolbar->size(), QSize(600, Middle->ToolbarHeight()));
    EXPECT_EQ(Middle->BoundsRect(), QRect(10, 20, 600, Middle->MiddleHeightFor(800)));
    // Clockwise: the red top-left quadrant is now at the top right.
    EXPECT_EQ(Middle->Image2->CurrentImage->pixel(500, 100), 0xffff0000u);
    // Turning back must restore each pixel and the window's size, with the top-left corner still
    // at (10, 20).
    Run(QStringLiteral("rotate90left"));
    EXPECT_EQ(*Middle->Image2->CurrentImage, Quadrants(QSize(800, 600)));
    EXPECT_EQ(Middle->BoundsRect(), QRect(10, 20, 800, Middle->MiddleHeightFor(600)));
    EXPECT_EQ(Middle->Image2->size(), QSize(800, 600));
}

TEST_F(ViewerCommandsTest, HalfTurnsAndMirrorsKeepTheWindow)
{
    // Each RedAt point lies inside the red quadrant's new place. After a half turn red covers x 20
    // to 39 and y 15 to 29, hence (30, 20). Turning 270 degrees left equals 90 right: the picture
    // becomes 30 by 40 with red at x 15 to 29 and y 0 to 19, hence (25, 5).
    const QImage original = Quadrants(QSize(40, 30));
    const struct {
        const char *Action;
        QPoint RedAt;
    } cases[] = {{"rotate180left", {30, 20}}, {"rotate180right", {30, 20}}, {"mirrorx", {30, 5}},
                 {"mirrory", {5, 20}},        {"rotate270left", {25, 5}},   {"rotate270right", {5, 35}}};
    for (const auto &c : cases) {
        // Picture and window are both reset, because the 270 degree rows swap the sides.
        Middle->Image2->CurrentImage = original;
        Middle->PlaceWindowGroup(0, 0, 40, 83);
        Run(QString::fromLatin1(c.Action));
        EXPECT_EQ(Middle->Image2->CurrentImage->pixel(c.RedAt), 0xffff0000u) << c.Action;
    }
    // A mirror is its own inverse, so applying it twice must give back the whole picture, not just
    // the probed pixel.
    Middle->Image2->CurrentImage = original;
    Run(QStringLiteral("mirrorx"));
    Run(QStringLiteral("mirrorx"));
    EXPECT_EQ(*Middle->Image2->CurrentImage, original);
}

TEST_F(ViewerCommandsTest, PictureCommandsWithoutAPictureChangeNothing)
{
    Middle->PlaceWindowGroup(0, 0, 200, 100);
    for (const char *action : {"rotate90left", "rotate90right", "rotate270left", "rotate270right",
                               "rotate180left", "rotate180right", "mirrorx", "mirrory"}) {
        Run(QString::fromLatin1(action));
        EXPECT_EQ(Middle->BoundsRect(), QRect(0, 0, 200, 100)) << action;
        // The optional must stay empty. That differs from holding a null QImage, which is the case
        // tested next.
        EXPECT_FALSE(Middle->Image2->CurrentImage.has_value());
    }
    // An unreadable picture is still a picture: the quarter turns swap the panel's sides.
    Middle->Image2->CurrentImage = QImage();
    // The panel is 200 wide and 100 minus the toolbar high. Swapped, it is that height wide and
    // 200 high, and the toolbar's height is added again: with a toolbar of 53, 200 by 100 becomes
    // 47 by 253.
    Run(QStringLiteral("rotate90left"));
    EXPECT_EQ(Middle->BoundsRect(),
              QRect(0, 0, 100 - Middle->ToolbarHeight(), 200 + Middle->ToolbarHeight()));
}

TEST_F(ViewerCommandsTest, ModeCommandsSelectTheModeButtons)
{
    // The fixture has already started the window, so these files take effect only through the
    // LoadButtonSet() call that follows. The section numbers are the ButtonList indexes used
    // below.
    test::WriteButtonSet(Folder.File(QStringLiteral("Buttons/Default")),
                         "[Main]\nNumOfButtons=3\n" +
                             test::ButtonSection(0, QStringLiteral("movemode"), 0, 0) +
                             test::ButtonSection(1, QStringLiteral("selectmode"), 40, 0) +
                             test::ButtonSection(2, QStringLiteral("open"), 80, 0),
                         {QStringLiteral("movemode"), QStringLiteral("selectmode"), QStringLiteral("open")});
    Middle->LoadButtonSet();
    Middle->PlaceWindowGroup(0, 0, 200, 100);
    Middle->Show();
    // Mixed case on purpose: the command must still find the button whose action is written in
    // lower case.
    Run(QStringLiteral("SelectMode"));
    EXPECT_FALSE(Middle->Image2->MoveMode);
    EXPECT_FALSE(Middle->Toolbar->ButtonList[0]->Selected);
    EXPECT_TRUE(Middle->Toolbar->ButtonList[1]->Selected);
    EXPECT_FALSE(Middle->Toolbar->ButtonList[2]->Selected);
    // x 50 falls in the second button, which starts at 40, and x 10 in the first. Blue is the
    // selected picture and red the unselected one.
    const QImage shown = Middle->Toolbar->grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(0, 0, 255)) << "the selected picture shows at once";
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(255, 0, 0));
    Run(QStringLiteral("movemode"));
    EXPECT_TRUE(Middle->Image2->MoveMode);
    EXPECT_TRUE(Middle->Toolbar->ButtonList[0]->Selected);
    EXPECT_FALSE(Middle->Toolbar->ButtonList[1]->Selected);
}

TEST_F(ViewerCommandsTest, ModeCommandsWorkWithoutModeButtons)
{
    // Leaves move mode first, so that the true value checked at the end can only come from the
    // second command.
    Run(QStringLiteral("selectmode"));
    EXPECT_FALSE(Middle->Image2->MoveMode);
    Run(QStringLiteral("movemode"));
    EXPECT_TRUE(Middle->Image2->MoveMode);
}

} // namespace
} // namespace orrelin
