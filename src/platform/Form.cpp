// SPDX-License-Identifier: MIT
#include "platform/Form.h"

namespace orrelin {

Form::Form(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::FramelessWindowHint)
{
    // The group can be 0 wide: nothing may hold a window at a minimum size.
    setMinimumSize(0, 0);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void Form::SetBounds(int left, int top, int width, int height)
{
    if (width != Width() || height != Height())
        FormCanResize(width, height);
    ApplyBounds(QRect(left, top, width, height));
}

void Form::FormCanResize(int, int) {}

void Form::ApplyBounds(const QRect &bounds)
{
    if (bounds == Bounds)
        return;
    Bounds = bounds;
    SyncNative();
    BoundsChanged();
}

void Form::Show()
{
    const bool first = !VisibleProperty;
    VisibleProperty = true;
    ShowNative();
    if (first)
        FormShow();
}

void Form::ShowNative()
{
    ShownNatively = true;
    SyncNative();
}

void Form::HideNative()
{
    ShownNatively = false;
    SyncNative();
}

void Form::SyncNative()
{
    const bool hasArea = Bounds.width() > 0 && Bounds.height() > 0;
    if (hasArea)
        setGeometry(Bounds);
    const bool mapped = ShownNatively && hasArea && HasContent();
    if (mapped != isVisible())
        setVisible(mapped);
}

} // namespace orrelin
