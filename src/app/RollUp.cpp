// SPDX-License-Identifier: MIT
#include "app/RollUp.h"

#include "app/WindowGroup.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/WindowBatch.h"
#include "platform/WindowSystem.h"
#include "view/PicturePanel.h"

namespace orrelin {

std::vector<int> RollUpHeights(int height)
{
    std::vector<int> heights;
    const int step = height / 10;
    // A step of 0 would never end: such a small window goes straight to hiding.
    if (step <= 0)
        return heights;
    for (int h = height; h > step; h -= step)
        heights.push_back(h);
    return heights;
}

std::vector<int> RollDownHeights(int unrolledHeight)
{
    std::vector<int> heights;
    const int step = unrolledHeight / 10;
    if (step > 0) {
        for (int h = 0; h < unrolledHeight - step; h += step)
            heights.push_back(h);
    }
    heights.push_back(unrolledHeight);
    return heights;
}

void TfrmMiddle::RollStep(int x, int y, int width, int height, bool show)
{
    // The title bar stays where it is, at its own height.
    ApplyGroupRects(GroupRectsFor(SafeRect(x, y, width, height), CurrentFrames(), frmTop->Top()), show,
                    false);
    // Each step must reach the screen before the next, without handling queued input.
    for (QWidget *w : std::initializer_list<QWidget *>{this, frmBottom, frmRight, frmLeft, frmTop}) {
        if (w->isVisible())
            w->repaint();
    }
    FlushWindowSystem();
}

QRect TfrmMiddle::WindowedBounds() const
{
    if (FullScreen)
        return Windowed;
    // The next start opens the window the user had, not the strip it rolled up to.
    if (RolledUp || RollingUp)
        return QRect(Left(), Top(), Width(), UnrolledHeight);
    return BoundsRect();
}

void TfrmMiddle::SetRolledUp(bool value)
{
    const int x = Left(), y = Top(), w = Width();
    const auto renderTitleBar = [this, w] {
        const FrameSizes f = CurrentFrames();
        frmTop->RenderFrame(int(qint64(f.Left) + w + f.Right), f.Top);
    };
    if (value) {
        RolledUp = true;
        UpdateAnimationPause();
        RollingUp = true;
        UnrolledHeight = Height();
        for (const int h : RollUpHeights(UnrolledHeight))
            RollStep(x, y, w, h, false);
        WindowBatch hide(4);
        const PlacementFlags flags = Placement::NoSize | Placement::NoMove | Placement::NoZOrder |
                                     Placement::HideWindow | Placement::NoOwnerZOrder;
        for (Form *window : std::initializer_list<Form *>{this, frmBottom, frmRight, frmLeft})
            hide.Add(*window, QRect(), flags);
        hide.Apply();
        RollingUp = false;
        renderTitleBar();
        return;
    }
    RolledUp = false;
    RollingDown = true;
    renderTitleBar();
    for (const int h : RollDownHeights(UnrolledHeight))
        RollStep(x, y, w, h, true);
    RollingDown = false;
    renderTitleBar();
    Image2->repaint();
    UpdateAnimationPause();
}

} // namespace orrelin
