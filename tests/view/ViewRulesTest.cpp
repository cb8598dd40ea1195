// SPDX-License-Identifier: MIT
#include "view/ViewRules.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

TEST(ViewRulesTest, SourceRectIsThePanAndOneZoomthOfThePicture)
{
    const struct {
        QSize Picture;
        double PanX, PanY;
        int Zoom;
        QRectF Expected;
    } cases[] = {
        {{400, 300}, 0, 0, 1, {0, 0, 400, 300}},
        {{400, 300}, 100, 50, 2, {100, 50, 200, 150}},
        {{401, 301}, 0.5, 0.25, 2, {0.5, 0.25, 200.5, 150.5}}, // the division is not truncated
        {{1000, 800}, 750, 600, 4, {750, 600, 250, 200}},
        {{400, 300}, 300, 0, 1, {300, 0, 400, 300}}, // a pan kept from a zoomed view reaches past
        {{0, 0}, 0, 0, 8, {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SourceRect(c.Picture, c.PanX, c.PanY, c.Zoom), c.Expected)
            << c.Picture.width() << " " << c.Zoom;
}

TEST(ViewRulesTest, PanFollowsTheCursorWithinTheLimits)
{
    const struct {
        QSize Picture;
        int Zoom;
        QPointF Pan;
        QPoint CursorDelta;
        QPointF Expected;
    } cases[] = {
        // At zoom 1 the whole picture is shown: both limits are 0.
        {{400, 300}, 1, {0, 0}, {-50, -30}, {0, 0}},
        {{400, 300}, 1, {0, 0}, {50, 30}, {0, 0}},
        // Moving the cursor left and up shows more of the right and bottom.
        {{1000, 800}, 4, {0, 0}, {-100, -40}, {100, 40}},
        {{1000, 800}, 4, {100, 40}, {30, 10}, {70, 30}},
        {{1000, 800}, 4, {700, 500}, {-200, -200}, {750, 600}},
        {{1000, 800}, 4, {50, 50}, {200, 200}, {0, 0}},
        // A pan beyond the limits (kept from a higher zoom) is pulled back by the next move.
        {{1000, 800}, 2, {900, 700}, {0, 0}, {500, 400}},
        {{1000, 800}, 1, {900, 700}, {-1, 0}, {0, 0}},
        {{0, 0}, 4, {10, 10}, {-5, -5}, {0, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PanAfterMove(c.Pan, c.CursorDelta, c.Picture, c.Zoom), c.Expected)
            << "zoom " << c.Zoom << " from " << c.Pan.x() << "," << c.Pan.y();
    }
}

TEST(ViewRulesTest, SelectionIsNormalisedAndCroppedToWholePixels)
{
    const struct {
        QRectF Selection;
        QRectF Normalised;
        QSize Crop;
    } cases[] = {
        {{50, 40, -40, -20}, {10, 20, 40, 20}, {40, 20}},
        {{10, 20, 40, 20}, {10, 20, 40, 20}, {40, 20}},
        {{50, 20, -40, 20}, {10, 20, 40, 20}, {40, 20}},
        {{10, 40, 40, -20}, {10, 20, 40, 20}, {40, 20}},
        {{5, 5, 0, 30}, {5, 5, 0, 30}, {0, 30}},
        {{5, 5, 2.9, -3.7}, {5, 1.3, 2.9, 3.7}, {2, 3}},
        {{-30, -10, 60, 40}, {-30, -10, 60, 40}, {60, 40}},
    };
    for (const auto &c : cases) {
        const QRectF normalised = NormalisedSelection(c.Selection);
        EXPECT_DOUBLE_EQ(normalised.x(), c.Normalised.x());
        EXPECT_DOUBLE_EQ(normalised.y(), c.Normalised.y());
        EXPECT_DOUBLE_EQ(normalised.width(), c.Normalised.width());
        EXPECT_DOUBLE_EQ(normalised.height(), c.Normalised.height());
        EXPECT_EQ(CropSize(normalised), c.Crop);
    }
}

} // namespace
} // namespace orrelin
