// SPDX-License-Identifier: MIT
#include "frames/BorderResize.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Checks the arithmetic behind resizing by the borders with plain numbers and no windows. A
// position in a frame gives a zone, the zone gives a cursor, and zone, middle rectangle and
// pointer movement together give the new middle rectangle. Both limits of a band lie outside it,
// so a band whose limits are equal is empty.
TEST(BorderResizeTest, ZonesAreStrictBands)
{
    // Columns 3 to 7 of a left frame with borders 2 and 8.
    for (int x = 0; x <= 9; ++x)
        EXPECT_EQ(LeftZoneAt(2, 8, x), x >= 3 && x <= 7 ? ResizeZone::LeftEdge : ResizeZone::None) << x;
    EXPECT_EQ(LeftZoneAt(0, 0, 0), ResizeZone::None) << "the default zone is empty";
    EXPECT_EQ(BottomZoneAt(0, 8, 4), ResizeZone::BottomEdge);
    EXPECT_EQ(BottomZoneAt(0, 8, 8), ResizeZone::None);
}

TEST(BorderResizeTest, RightFrameCornerLiesInsideTheBand)
{
    // The corner's rows lie strictly between h - B3 and h - B4, here 80 and 100, which leaves 81
    // to 99. Rows 80 and 100 fall back to the plain right edge, and with B3 and B4 both 0 no row
    // qualifies. The column has to be within the band first, so column 9 gives no zone even in a
    // corner row.
    const int h = 100;
    const struct {
        int B3, B4, X, Y;
        ResizeZone Expected;
    } cases[] = {
        {20, 0, 4, 81, ResizeZone::BottomRightCorner}, // the lowest 19 rows
        {20, 0, 4, 99, ResizeZone::BottomRightCorner},
        {20, 0, 4, 80, ResizeZone::RightEdge},
        {20, 0, 4, 100, ResizeZone::RightEdge},
        {20, 0, 9, 90, ResizeZone::None},     // corner rows outside the band
        {0, 0, 4, 99, ResizeZone::RightEdge}, // no corner at all
    };
    for (const auto &c : cases)
        EXPECT_EQ(RightZoneAt(0, 8, c.B3, c.B4, h, c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST(BorderResizeTest, CursorsFollowTheZone)
{
    EXPECT_EQ(CursorOfZone(ResizeZone::LeftEdge), Qt::SizeHorCursor);
    EXPECT_EQ(CursorOfZone(ResizeZone::RightEdge), Qt::SizeHorCursor);
    EXPECT_EQ(CursorOfZone(ResizeZone::BottomEdge), Qt::SizeVerCursor);
    EXPECT_EQ(CursorOfZone(ResizeZone::BottomRightCorner), Qt::SizeFDiagCursor);
    EXPECT_EQ(CursorOfZone(ResizeZone::None), Qt::ArrowCursor);
}

TEST(BorderResizeTest, EdgesMoveWithTheCursorAndStopAtOnePixel)
{
    // The rectangle covers columns 100 to 399. A left edge moved by 500 would land at 600 but
    // stops at 399, where one column is left and the right edge has not moved. The other edges
    // keep the top-left corner fixed, and a side edge ignores the vertical movement.
    const QRect m(100, 100, 300, 200);
    const struct {
        ResizeZone Zone;
        int Dx, Dy;
        QRect Expected;
    } cases[] = {
        {ResizeZone::LeftEdge, -10, 5, QRect(90, 100, 310, 200)},
        {ResizeZone::RightEdge, 10, 5, QRect(100, 100, 310, 200)},
        {ResizeZone::BottomEdge, 10, -20, QRect(100, 100, 300, 180)},
        {ResizeZone::BottomRightCorner, 5, 7, QRect(100, 100, 305, 207)},
        {ResizeZone::LeftEdge, 500, 0, QRect(399, 100, 1, 200)},
        {ResizeZone::RightEdge, -500, 0, QRect(100, 100, 1, 200)},
        {ResizeZone::BottomRightCorner, -500, -500, QRect(100, 100, 1, 1)},
        {ResizeZone::None, 5, 5, m},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResizedMiddle(c.Zone, m, c.Dx, c.Dy), c.Expected)
            << int(c.Zone) << " " << c.Dx << "," << c.Dy;
}

} // namespace
} // namespace orrelin
