// SPDX-License-Identifier: MIT
// The group's look as the desktop sees it: minimised together and restored together.
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"

#include <QEvent>

namespace orrelin {

void TfrmMiddle::MinimizeGroup()
{
    HideFramesWhileMinimized();
    showMinimized();
}

void TfrmMiddle::HideFramesWhileMinimized()
{
    if (!FramesHiddenByMinimize.empty())
        return;
    for (FrameWindow *frame : std::initializer_list<FrameWindow *>{frmTop, frmRight, frmBottom, frmLeft}) {
        if (frame->NativeShown()) {
            FramesHiddenByMinimize.push_back(frame);
            frame->HideNative();
        }
    }
}

void TfrmMiddle::changeEvent(QEvent *event)
{
    // A window manager may minimise the middle window alone (from the taskbar): the frames go
    // and come back with it, where they were.
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized) {
            HideFramesWhileMinimized();
        } else {
            for (FrameWindow *frame : FramesHiddenByMinimize)
                frame->ShowNative();
            FramesHiddenByMinimize.clear();
        }
    }
    Form::changeEvent(event);
}

} // namespace orrelin
