// SPDX-License-Identifier: MIT
#include "platform/WindowBatch.h"

#include "platform/Form.h"

#include <gtest/gtest.h>

#include <vector>

namespace orrelin {
namespace {

// Records what the batch asked of it.
class RecordingForm : public Form {
public:
    // The sizes in the order they were announced.
    std::vector<QSize> Resizes;

protected:
    void FormCanResize(int newWidth, int newHeight) override { Resizes.emplace_back(newWidth, newHeight); }
};

TEST(WindowBatchTest, RaisesFormCanResizeOnlyWhenTheSizeChanges)
{
    RecordingForm form;
    form.SetBounds(0, 0, 10, 10);
    // Drops whatever the setup itself announced, so only the batch is measured.
    form.Resizes.clear();

    // Room for three but only two are added, so the count need not be reached.
    WindowBatch batch(3);
    // Only the position changes here, so no size may be announced. The next entry widens the form
    // from 10 to 12, which gives the single call, and its bounds are the ones that last.
    batch.Add(form, QRect(5, 5, 10, 10), Placement::NoZOrder);
    batch.Add(form, QRect(7, 8, 12, 10), Placement::NoZOrder);
    batch.Apply();
    EXPECT_EQ(form.Resizes, std::vector<QSize>{QSize(12, 10)});
    EXPECT_EQ(form.BoundsRect(), QRect(7, 8, 12, 10));
}

TEST(WindowBatchTest, NoMoveAndNoSizeKeepTheirPart)
{
    RecordingForm form;
    form.SetBounds(10, 20, 30, 40);
    WindowBatch batch(2);
    // NoMove discards the rectangle's corner: 10, 20 stays and only 50 by 60 is taken.
    batch.Add(form, QRect(0, 0, 50, 60), Placement::NoZOrder | Placement::NoMove);
    batch.Apply();
    EXPECT_EQ(form.BoundsRect(), QRect(10, 20, 50, 60));
    WindowBatch second(1);
    second.Add(form, QRect(1, 2, 0, 0), Placement::NoZOrder | Placement::NoSize);
    second.Apply();
    EXPECT_EQ(form.BoundsRect(), QRect(1, 2, 50, 60));
}

TEST(WindowBatchTest, ShowAndHideChangeTheNativeStateOnly)
{
    RecordingForm form;
    form.SetBounds(0, 0, 10, 10);
    WindowBatch show(1);
    show.Add(form, QRect(0, 0, 10, 10), Placement::ShowWindow);
    show.Apply();
    EXPECT_TRUE(form.NativeShown());
    EXPECT_TRUE(form.isVisible());
    // The form's own Visible is a separate flag from the state of the window on screen, and the
    // batch leaves it alone.
    EXPECT_FALSE(form.Visible());
    WindowBatch hide(1);
    // With NoSize and NoMove the empty rectangle is ignored, so the bounds survive hiding.
    hide.Add(form, QRect(), Placement::NoSize | Placement::NoMove | Placement::HideWindow);
    hide.Apply();
    EXPECT_FALSE(form.NativeShown());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.BoundsRect(), QRect(0, 0, 10, 10));
}

TEST(FormTest, AnEmptyWindowStaysOffTheScreenUntilItHasArea)
{
    RecordingForm form;
    // With no width the form counts as visible but its window is held back; the later width of 20
    // brings it up without another Show.
    form.SetBounds(0, 0, 0, 50);
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.isVisible());
    form.SetBounds(0, 0, 20, 50);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.geometry(), QRect(0, 0, 20, 50));
}

} // namespace
} // namespace orrelin
