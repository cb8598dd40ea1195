// SPDX-License-Identifier: MIT
#include "frames/BorderResize.h"

#include "platform/Form.h"

#include <algorithm>

namespace orrelin {

namespace {
// Works out which resize zone a point lies in, which cursor fits that zone and how the middle
// rectangle changes when the pointer moves. The zone functions share this test, which leaves out
// both ends. Their result is what CursorOfZone and ResizedMiddle switch on. No state is kept, so
// each result depends on the arguments alone.
bool Between(qint64 low, qint64 value, qint64 high)
{
    return low < value && value < high;
}
} // namespace

ResizeZone LeftZoneAt(int border1, int border2, int x)
{
    // With borders 10 and 12 only column 11 is in the zone; with 10 and 11 no column is.
    return Between(border1, x, border2) ? ResizeZone::LeftEdge : ResizeZone::None;
}

ResizeZone BottomZoneAt(int border1, int border2, int y)
{
    return Between(border1, y, border2) ? ResizeZone::BottomEdge : ResizeZone::None;
}

ResizeZone RightZoneAt(int border1, int border2, int border3, int border4, int height, int x, int y)
{
    if (!Between(border1, x, border2))
        return ResizeZone::None;
    // With height 200, border3 20 and border4 5 the corner is rows 181 to 194; rows 180 and 195
    // still belong to the right edge.
    if (Between(qint64(height) - border3, y, qint64(height) - border4))
        return ResizeZone::BottomRightCorner;
    return ResizeZone::RightEdge;
}

Qt::CursorShape CursorOfZone(ResizeZone zone)
{
    switch (zone) {
    case ResizeZone::LeftEdge:
    case ResizeZone::RightEdge:
        return Qt::SizeHorCursor;
    case ResizeZone::BottomEdge:
        return Qt::SizeVerCursor;
    case ResizeZone::BottomRightCorner:
        return Qt::SizeFDiagCursor;
    case ResizeZone::None:
        break;
    }
    return Qt::ArrowCursor;
}

QRect ResizedMiddle(ResizeZone zone, const QRect &middle, int dx, int dy)
{
    // In 64 bits the sums below cannot overflow, however large the int arguments are.
    qint64 left = middle.x(), top = middle.y(), width = middle.width(), height = middle.height();
    switch (zone) {
    case ResizeZone::LeftEdge: {
        // Past the right edge the left edge stops a pixel short of it.
        const qint64 newWidth = std::max<qint64>(width - dx, 1);
        // The left edge moves by the width actually lost, not by dx, which keeps the right edge
        // still. From x 100 and width 50, dx 60 gives width 1 and x 149.
        left += width - newWidth;
        width = newWidth;
        break;
    }
    case ResizeZone::RightEdge:
        width = std::max<qint64>(width + dx, 1);
        break;
    case ResizeZone::BottomEdge:
        height = std::max<qint64>(height + dy, 1);
        break;
    case ResizeZone::BottomRightCorner:
        width = std::max<qint64>(width + dx, 1);
        height = std::max<qint64>(height + dy, 1);
        break;
    case ResizeZone::None:
        break;
    }
    return SafeRect(left, top, width, height);
}

} // namespace orrelin
