// SPDX-License-Identifier: MIT
#include "SkinFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"

#include <gtest/gtest.h>

#include <climits>

namespace orrelin {
namespace {

using test::Mark;
using test::MarkAt;

// Writes a skin of small marked images, starts the program from it and reads single pixels back
// from the rendered border frames. A marked pixel tells its column and row in the source image,
// that image's marker number and its alpha, so one pixel shows which image was drawn, where and at
// what scale. Each test writes its skin files first and calls Start() after them, then renders a
// frame directly or through its bounds and looks at LayeredPicture(). The later tests cover when a
// frame renders again and when it keeps the picture it has.
class BorderFramesTest : public ::testing::Test {
protected:
    void Start() { Middle = Folder.Start(); }

    // The order of these three members matters: Skin takes its path from Folder, so Folder has to
    // be constructed first, and Middle, declared last, is destroyed while the folder still exists.
    test::ProgramFolder Folder;
    test::SkinWriter Skin{Folder.File(QStringLiteral("Skins/Default"))};
    std::unique_ptr<TfrmMiddle> Middle;
};

TEST_F(BorderFramesTest, SideFramesTileTheEdgeDownToTheCornerStretchedToTheirWidth)
{
    for (const QString &side : {QStringLiteral("left"), QStringLiteral("right")}) {
        Skin.Marked(side + QStringLiteral("_middle.png"), QSize(3, 5), 1)
            .Marked(side + QStringLiteral("_bottom.png"), QSize(4, 6), 2);
    }
    Start();
    for (FrameWindow *frame : std::initializer_list<FrameWindow *>{Middle->frmLeft, Middle->frmRight}) {
        // With a corner image of 4x6 in a frame of 10x40, the corner takes rows 34 to 39 and the
        // edge the 34 rows above it. Column 9 shows corner column 9 * 4 / 10 = 3, and row 36 shows
        // corner row 36 - 34 = 2.
        frame->RenderFrame(10, 40);
        const QImage &shown = frame->LayeredPicture();
        ASSERT_EQ(shown.size(), QSize(10, 40));
        // The corner's bottom on the frame's bottom, 4 pixels stretched to 10, rows unscaled.
        EXPECT_EQ(MarkAt(shown, 0, 34), (Mark{0, 0, 2, 255}));
        EXPECT_EQ(MarkAt(shown, 9, 39), (Mark{3, 5, 2, 255}));
        EXPECT_EQ(MarkAt(shown, 5, 36).Row, 2);
        // The edge at scale 1 from the top-left corner, cut at the corner and the right edge.
        EXPECT_EQ(MarkAt(shown, 0, 0), (Mark{0, 0, 1, 255}));
        // The 3x5 edge image repeats unscaled: column 7 is 7 mod 3 = 1 and row 33 is 33 mod 5 = 3.
        // Row 33 is also the last one before the corner, so the copy there is cut after its fourth
        // row.
        EXPECT_EQ(MarkAt(shown, 7, 33), (Mark{1, 3, 1, 255}));
        EXPECT_EQ(MarkAt(shown, 9, 12), (Mark{0, 2, 1, 255}));
    }
}

TEST_F(BorderFramesTest, ACornerTallerThanTheFrameHidesTheEdge)
{
    Skin.Marked(QStringLiteral("left_middle.png"), QSize(3, 5), 1)
        .Marked(QStringLiteral("left_bottom.png"), QSize(10, 50), 2);
    Start();
    // The corner hangs from the frame's bottom, so 50 rows in a frame of 40 start at 40 - 50 =
    // -10. Its first 10 rows are lost at the top, row 0 shows corner row 10, and no row is left
    // for the edge.
    Middle->frmLeft->RenderFrame(10, 40);
    EXPECT_EQ(MarkAt(Middle->frmLeft->LayeredPicture(), 0, 39), (Mark{0, 49, 2, 255}));
    EXPECT_EQ(MarkAt(Middle->frmLeft->LayeredPicture(), 0, 0), (Mark{0, 10, 2, 255}));
}

TEST_F(BorderFramesTest, BottomFrameStretchesOneCopyAcrossAndRepeatsItDownward)
{
    Skin.Marked(QStringLiteral("bottom.png"), QSize(100, 20), 3);
    Start();
    // Across, 100 columns stretched to 300 give each source column three pixels: 0 to 2 show
    // column 0, 3 shows column 1, and 152 and 153 fall on either side of the step from 50 to 51.
    // Downward the 20 rows repeat unscaled, so copies start at rows 0, 20 and 40, and the last has
    // room for its rows 0 to 9 only.
    Middle->frmBottom->RenderFrame(300, 50);
    const QImage &shown = Middle->frmBottom->LayeredPicture();
    ASSERT_EQ(shown.size(), QSize(300, 50));
    EXPECT_EQ(MarkAt(shown, 0, 0), (Mark{0, 0, 3, 255}));
    EXPECT_EQ(MarkAt(shown, 2, 0).Column, 0);
    EXPECT_EQ(MarkAt(shown, 3, 0).Column, 1);
    EXPECT_EQ(MarkAt(shown, 152, 19), (Mark{50, 19, 3, 255}));
    EXPECT_EQ(MarkAt(shown, 153, 20), (Mark{51, 0, 3, 255}));
    EXPECT_EQ(MarkAt(shown, 299, 40), (Mark{99, 0, 3, 255}));
    EXPECT_EQ(MarkAt(shown, 299, 49), (Mark{99, 9, 3, 255})) << "the last copy cut at the bottom";
}

TEST_F(BorderFramesTest, TheInactiveLookUsesTheInactiveImages)
{
    for (const QString &prefix : {QString(), QStringLiteral("inactive_")}) {
        // Each image of each look gets a marker of its own, 10 to 14 for the active set and 20 to
        // 24 for the inactive one, so a mixed-up side, part or look shows as a wrong number.
        const int marker = prefix.isEmpty() ? 10 : 20;
        Skin.Marked(prefix + QStringLiteral("left_middle.png"), QSize(4, 4), marker)
            .Marked(prefix + QStringLiteral("left_bottom.png"), QSize(4, 4), marker + 1)
            .Marked(prefix + QStringLiteral("right_middle.png"), QSize(4, 4), marker + 2)
            .Marked(prefix + QStringLiteral("right_bottom.png"), QSize(4, 4), marker + 3)
            .Marked(prefix + QStringLiteral("bottom.png"), QSize(4, 4), marker + 4);
    }
    Start();
    // Renders all three frames anew on every call, since a change of RolledUp or IsActive is only
    // looked for in a fresh picture. The side frames are 10 high with a corner of 4, so row 0
    // samples the edge image and row 9 the corner.
    const auto markers = [&] {
        Middle->frmLeft->RenderFrame(4, 10);
        Middle->frmRight->RenderFrame(4, 10);
        Middle->frmBottom->RenderFrame(8, 4);
        return std::vector<int>{MarkAt(Middle->frmLeft->LayeredPicture(), 0, 0).Marker,
                                MarkAt(Middle->frmLeft->LayeredPicture(), 0, 9).Marker,
                                MarkAt(Middle->frmRight->LayeredPicture(), 0, 0).Marker,
                                MarkAt(Middle->frmRight->LayeredPicture(), 0, 9).Marker,
                                MarkAt(Middle->frmBottom->LayeredPicture(), 0, 0).Marker};
    };
    EXPECT_EQ(markers(), (std::vector<int>{10, 11, 12, 13, 14}));
    Middle->RolledUp = true;
    EXPECT_EQ(markers(), (std::vector<int>{10, 11, 12, 13, 14})) << "the borders have no rolled-up look";
    Middle->IsActive = false;
    EXPECT_EQ(markers(), (std::vector<int>{20, 21, 22, 23, 24}));

    // Until Middle is set a frame shows the active look of the skin of the window that owns it.
    TfrmLeft orphan(Middle.get());
    // The middle window is inactive by now and its own left frame has just given 20. The 10 here
    // therefore shows that the orphan takes the skin from its owner but not the owner's active
    // state.
    orphan.RenderFrame(4, 10);
    EXPECT_EQ(MarkAt(orphan.LayeredPicture(), 0, 0).Marker, 10);
}

TEST_F(BorderFramesTest, MissingImagesLeaveTheFramesTransparent)
{
    Skin.Marked(QStringLiteral("left_bottom.png"), QSize(4, 6), 2).Garbage(QStringLiteral("bottom.png"));
    Start();
    Middle->frmLeft->RenderFrame(4, 20);
    Middle->frmRight->RenderFrame(4, 20);
    Middle->frmBottom->RenderFrame(30, 4);
    EXPECT_EQ(MarkAt(Middle->frmLeft->LayeredPicture(), 0, 19).Marker, 2);
    EXPECT_EQ(MarkAt(Middle->frmLeft->LayeredPicture(), 0, 0).Alpha, 0) << "no edge image";
    for (const FrameWindow *frame :
         std::initializer_list<const FrameWindow *>{Middle->frmRight, Middle->frmBottom}) {
        const QImage &shown = frame->LayeredPicture();
        // A frame with nothing to draw still has a picture of its full size, with every pixel
        // transparent. That differs from an impossible size, which gives a null picture.
        ASSERT_FALSE(shown.isNull());
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0) << x << "," << y;
        }
    }
}

TEST_F(BorderFramesTest, AbsurdSizesGiveAnEmptyPicture)
{
    Skin.Marked(QStringLiteral("left_middle.png"), QSize(3, 5), 1)
        .Marked(QStringLiteral("right_bottom.png"), QSize(3, 5), 1)
        .Marked(QStringLiteral("bottom.png"), QSize(3, 5), 1);
    Start();
    for (FrameWindow *frame :
         std::initializer_list<FrameWindow *>{Middle->frmLeft, Middle->frmRight, Middle->frmBottom}) {
        // Zero and negative sides, an area of 10,000,000,000 pixels that no longer fits an int,
        // and the ends of the int range, where adding to or negating a side would overflow. Each
        // frame has an image to draw, so the null picture comes from the size alone.
        for (const QSize size : {QSize(0, 0), QSize(-5, 10), QSize(10, -5), QSize(100000, 100000),
                                 QSize(INT_MAX, INT_MAX), QSize(INT_MIN, INT_MIN)}) {
            frame->RenderFrame(size.width(), size.height());
            EXPECT_TRUE(frame->LayeredPicture().isNull()) << size.width() << "x" << size.height();
        }
    }
}

using CountingLeft = test::RenderCounting<TfrmLeft>;

TEST_F(BorderFramesTest, RendersOnlyWhenItsSizeIsAboutToChange)
{
    Skin.Marked(QStringLiteral("left_middle.png"), QSize(3, 5), 1);
    Start();
    CountingLeft left(Middle.get());
    // The constructor argument only makes the window the owner; Middle is set separately, as the
    // orphan frame above shows.
    left.Middle = Middle.get();
    left.SetBounds(0, 0, 8, 100);
    EXPECT_EQ(left.Renders, 1);
    EXPECT_EQ(left.LayeredPicture().size(), QSize(8, 100));
    left.SetBounds(30, 40, 8, 100);
    EXPECT_EQ(left.Renders, 1) << "a move alone renders nothing";
    EXPECT_EQ(left.BoundsRect(), QRect(30, 40, 8, 100));
    left.SetBounds(30, 40, 8, 90);
    EXPECT_EQ(left.Renders, 2);
    EXPECT_EQ(left.LayeredPicture().size(), QSize(8, 90));
}

TEST_F(BorderFramesTest, MovingTheGroupWithoutResizingRendersNoFrame)
{
    Skin.Values("[left]\nWidth=5\n[right]\nWidth=6\n[top]\nHeight=20\n[bottom]\nHeight=7\n")
        .Marked(QStringLiteral("left_middle.png"), QSize(3, 5), 1)
        .Marked(QStringLiteral("right_middle.png"), QSize(3, 5), 1)
        .Marked(QStringLiteral("bottom.png"), QSize(3, 5), 1)
        .Marked(QStringLiteral("top.png"), QSize(3, 5), 1);
    Start();
    Middle->PlaceWindowGroup(100, 200, 300, 150);
    const std::initializer_list<FrameWindow *> frames{Middle->frmTop, Middle->frmLeft, Middle->frmRight,
                                                      Middle->frmBottom};
    std::vector<qint64> pictures;
    // QImage::cacheKey() changes whenever an image is replaced or altered. A second render with
    // the very same pixels would therefore still be noticed, which comparing the pixels could not
    // do.
    for (const FrameWindow *frame : frames)
        pictures.push_back(frame->LayeredPicture().cacheKey());
    Middle->PlaceWindowGroup(140, 260, 300, 150);
    std::vector<qint64> after;
    for (const FrameWindow *frame : frames)
        after.push_back(frame->LayeredPicture().cacheKey());
    EXPECT_EQ(after, pictures);
    // The left frame stands its own width outside the middle window, 140 - 5 = 135, and reaches
    // down beside the bottom frame, 150 + 7 = 157 rows. The top frame's height is not part of it.
    EXPECT_EQ(Middle->frmLeft->BoundsRect(), QRect(135, 260, 5, 157));
}

} // namespace
} // namespace orrelin
