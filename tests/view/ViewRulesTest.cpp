// SPDX-License-Identifier: MIT
#include "view/ViewRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace orrelin {
namespace {

TEST(ViewRulesTest, ZoomStepsStayInRange)
{
    EXPECT_EQ(ZoomedIn(1), 2);
    EXPECT_EQ(ZoomedIn(1 << 29), MaxZoom);
    EXPECT_EQ(ZoomedIn(MaxZoom), MaxZoom);
    EXPECT_EQ(ZoomedOut(5), 2);
    EXPECT_EQ(ZoomedOut(3), 1);
    EXPECT_EQ(ZoomedOut(1), 1);
}

TEST(ViewRulesTest, SourceRectIsThePanAndOneZoomthOfThePictureKeptWithinIt)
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
        // A pan kept from a zoomed view or a larger picture never shows past the edges, and at
        // zoom 1 the whole picture shows.
        {{400, 300}, 300, 200, 1, {0, 0, 400, 300}},
        {{400, 300}, 350, 280, 2, {200, 150, 200, 150}},
        {{400, 300}, 150, 280, 2, {150, 150, 200, 150}},
        {{400, 300}, -20, -5, 2, {0, 0, 200, 150}},
        {{0, 0}, 0, 0, 8, {0, 0, 0, 0}},
        {{0, 0}, 40, 40, 1, {0, 0, 0, 0}},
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
        // ... and the view moves with the first pixel of the drag, from where it shows.
        {{1000, 800}, 2, {900, 700}, {5, 5}, {495, 395}},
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

namespace orrelin {
namespace {

TEST(ViewRulesTest, ZoomKeepsThePicturePointUnderThePointer)
{
    const struct {
        const char *Name;
        QPointF Pan;
        QPointF At;
        int From, To;
        QPointF Expected;
    } cases[] = {
        // Picture 400 x 300 in a panel of the same size: panel point = picture point at zoom 1.
        {"in at the centre", {0, 0}, {200, 150}, 1, 2, {100, 75}},
        {"in at a quarter", {0, 0}, {100, 75}, 1, 2, {50, 37.5}},
        {"in twice at once", {0, 0}, {100, 75}, 1, 4, {75, 56.25}},
        {"in at the top-left corner", {0, 0}, {0, 0}, 1, 2, {0, 0}},
        // The point stays put as long as the limits allow it; then the limits win.
        {"in at the bottom-right corner", {0, 0}, {400, 300}, 1, 2, {200, 150}},
        {"out from a zoomed view", {100, 75}, {200, 150}, 2, 1, {0, 0}},
        {"out part way", {150, 100}, {200, 150}, 4, 2, {100, 62.5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QPointF pan = PanAfterZoom(c.Pan, c.At, QSize(400, 300), QSize(400, 300), c.From, c.To);
        EXPECT_DOUBLE_EQ(pan.x(), c.Expected.x());
        EXPECT_DOUBLE_EQ(pan.y(), c.Expected.y());
    }
    // Where the panel and the picture differ in size, the point is found in proportion.
    EXPECT_EQ(PanAfterZoom({0, 0}, {50, 50}, QSize(200, 100), QSize(800, 200), 1, 2), QPointF(100, 50));
    // An empty panel gives no point to keep: the pan only keeps to its limits.
    EXPECT_EQ(PanAfterZoom({500, 500}, {0, 0}, QSize(0, 0), QSize(400, 300), 1, 2), QPointF(200, 150));
}

TEST(ViewRulesTest, WheelEventsAddUpToWholeSteps)
{
    const struct {
        const char *Name;
        std::vector<std::pair<QPoint, QPoint>> Events; // angle delta, pixel delta
        std::vector<int> Steps;
    } cases[] = {
        {"mouse notches", {{{0, -120}, {}}, {{0, 120}, {}}, {{0, -240}, {}}}, {-1, 1, -2}},
        {"fine-grained wheel",
         {{{0, -40}, {}}, {{0, -40}, {}}, {{0, -40}, {}}, {{0, -40}, {}}},
         {0, 0, -1, 0}},
        {"touchpad pixels",
         {{{0, -12}, {0, -30}}, {{0, -12}, {0, -30}}, {{0, -12}, {0, -30}}, {{0, -12}, {0, -30}}},
         {0, 0, 0, -1}},
        {"a long swipe", {{{}, {0, 250}}, {{}, {0, 60}}}, {2, 1}},
        {"turning back starts afresh", {{{0, -60}, {}}, {{0, 60}, {}}, {{0, 60}, {}}}, {0, 0, 1}},
        {"sideways scrolling is no step", {{{-120, 0}, {}}, {{0, -120}, {}}}, {0, -1}},
        {"a huge delta does not overflow", {{{0, INT_MAX}, {}}, {{0, INT_MAX}, {}}}, {10, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        WheelSteps wheel;
        std::vector<int> steps;
        for (const auto &[angle, pixels] : c.Events)
            steps.push_back(wheel.Add(angle, pixels));
        EXPECT_EQ(steps, c.Steps);
    }
}

} // namespace
} // namespace orrelin
