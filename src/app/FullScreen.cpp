// SPDX-License-Identifier: MIT
// Full screen: the group's one window covers the screen it is on and shows the picture alone.
#include "app/WindowGroup.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/FormGroup.h"
#include "platform/Screen.h"
#include "platform/WindowBatch.h"
#include "toolbar/ToolbarPanel.h"
#include "view/PicturePanel.h"

namespace orrelin {

void TfrmMiddle::ToggleFullScreen()
{
    if (FullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void TfrmMiddle::EnterFullScreen()
{
    // Rolled up there is no picture to show; rolling, the group is on its way somewhere.
    if (FullScreen || RolledUp || RollingUp || RollingDown)
        return;
    const QRect screen = ScreenRectAt(BoundsRect().center());
    if (screen.isEmpty())
        return;
    Windowed = BoundsRect();
    WindowedStale = false;
    FullScreen = true;
    for (Form *frame : std::initializer_list<Form *>{frmTop, frmLeft, frmRight, frmBottom})
        frame->HideNative();
    Toolbar->hide();
    WindowBatch batch(1);
    batch.Add(*this, screen, Placement::NoZOrder);
    batch.Apply();
    // The window manager keeps a full-screen window above its panels.
    Group().setWindowState(Group().windowState() | Qt::WindowFullScreen);
    setMouseTracking(true);
    // Around the picture, the skin's colour.
    setAutoFillBackground(true);
    LayoutPanels();
    Image2->update();
    Image2->SetHidesIdlePointer(true);
}

void TfrmMiddle::LeaveFullScreen()
{
    if (!FullScreen)
        return;
    FullScreen = false;
    Image2->SetHidesIdlePointer(false);
    setMouseTracking(false);
    setAutoFillBackground(false);
    Group().setWindowState(Group().windowState() & ~Qt::WindowFullScreen);
    Toolbar->show();
    for (Form *frame : std::initializer_list<Form *>{frmTop, frmLeft, frmRight, frmBottom})
        frame->ShowNative();
    QRect back = Windowed;
    // Another picture, or the same one turned: the window fits it where the old one stood.
    if (WindowedStale && Image2->CurrentImage) {
        const QSize picture = Viewer->FullPending() ? ShownSize : Image2->CurrentImage->size();
        const QSize fitted = FitToScreen(picture.width(), picture.height());
        back.setSize(QSize(fitted.width(), MiddleHeightFor(fitted.height())));
    }
    PlaceWindowGroup(back.x(), back.y(), back.width(), back.height());
    RenderFrames(back.width(), back.height());
    LayoutPanels();
    Image2->update();
}

void TfrmMiddle::LayoutFullScreen()
{
    const QSize area(std::max(Width(), 0), std::max(Height(), 0));
    QSize shown = area;
    if (Image2->PictureShown()) {
        // The picture's own size, not a reduced copy's, which its full decode replaces.
        shown = PictureInPoints(Viewer->FullPending() && ShownSize.isValid() ? ShownSize
                                                                             : Image2->CurrentImage->size(),
                                devicePixelRatioF());
        if (shown.width() > area.width() || shown.height() > area.height())
            shown.scale(area, Qt::KeepAspectRatio);
        shown = shown.expandedTo(QSize(1, 1)).boundedTo(area);
    }
    Image2->setGeometry(
        QRect(QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown));
    // What the last picture covered is the skin's colour now.
    update();
}

} // namespace orrelin
