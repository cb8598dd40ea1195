// SPDX-License-Identifier: MIT
#include "platform/WindowBatch.h"

#include "platform/Form.h"

namespace orrelin {

void WindowBatch::Add(Form &window, const QRect &rect, PlacementFlags flags)
{
    Entries.push_back({&window, rect, flags});
}

void WindowBatch::Apply()
{
    for (const Entry &e : Entries) {
        Form &w = *e.Window;
        const int left = e.Flags.testFlag(Placement::NoMove) ? w.Left() : e.Rect.x();
        const int top = e.Flags.testFlag(Placement::NoMove) ? w.Top() : e.Rect.y();
        const int width = e.Flags.testFlag(Placement::NoSize) ? w.Width() : e.Rect.width();
        const int height = e.Flags.testFlag(Placement::NoSize) ? w.Height() : e.Rect.height();
        w.SetBounds(left, top, width, height);
        if (e.Flags.testFlag(Placement::ShowWindow))
            w.ShowNative();
        if (e.Flags.testFlag(Placement::HideWindow))
            w.HideNative();
    }
    Entries.clear();
}

} // namespace orrelin
