// SPDX-License-Identifier: MIT
// The group's look: active and inactive, minimised and restored together.
#include "app/WindowGroup.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/FormGroup.h"
#include "skin/Skin.h"
#include "toolbar/ToolbarPanel.h"
#include "view/PicturePanel.h"

#include <QEvent>

namespace orrelin {

void TfrmMiddle::ApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        ApplicationEvents1Activate();
    else if (!Group().SystemMoving()) // the window manager holds the keyboard for a move we asked for
        ApplicationEvents1Deactivate();
}

void TfrmMiddle::ApplicationEvents1Activate()
{
    IsActive = true;
    frmTop->CaptionAlpha = quint8(SkinValues().AlphaActive & 0xFF);
    RenderFramesInPlace();
    // The buttons change after the frames when the application comes back.
    Toolbar->RedrawButtons();
}

void TfrmMiddle::ApplicationEvents1Deactivate()
{
    IsActive = false;
    // ... and before them when it goes.
    Toolbar->RedrawButtons();
    frmTop->CaptionAlpha = quint8(SkinValues().AlphaInActive & 0xFF);
    RenderFramesInPlace();
}

void TfrmMiddle::RenderFramesInPlace()
{
    // Each frame keeps its place and takes its size in the new look; the next placement of the
    // group puts them around the middle window again.
    const FrameSizes f = CurrentFrames();
    const int w = Width(), h = Height();
    const GroupRects g = GroupRectsFor(QRect(0, 0, w, h), f);
    frmTop->RenderFrame(g.Top.width(), g.Top.height());
    frmTop->SetBounds(frmTop->Left(), frmTop->Top(), g.Top.width(), g.Top.height());
    frmBottom->RenderFrame(g.Bottom.width(), g.Bottom.height());
    frmLeft->RenderFrame(g.Left.width(), g.Left.height());
    frmRight->RenderFrame(g.Right.width(), g.Right.height());
    RenderFrames(w, h);
    frmTop->SetWidth(g.Top.width());
}

void TfrmMiddle::MinimizeGroup()
{
    // The frames are children of the same window: they go and come back with it.
    FormGroup &group = Group();
    group.setWindowState(group.windowState() | Qt::WindowMinimized);
}

void TfrmMiddle::UpdateAnimationPause()
{
    Image2->SetAnimationPaused(RolledUp || Group().isMinimized());
}

void TfrmMiddle::changeEvent(QEvent *event)
{
    // The group window passes its minimising and restoring on to its founder.
    if (event->type() == QEvent::WindowStateChange)
        UpdateAnimationPause();
    Form::changeEvent(event);
}

} // namespace orrelin
