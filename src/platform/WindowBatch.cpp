// SPDX-License-Identifier: MIT
#include "platform/WindowBatch.h"

#include "platform/Form.h"
#include "platform/FormGroup.h"

#include <algorithm>

namespace orrelin {

// Collects placements and applies them in order while the groups of their forms are deferred.
// Entries hold pointers, so a form must live until Apply has run.
void WindowBatch::Add(Form &window, const QRect &rect, PlacementFlags flags)
{
    Entries.push_back({&window, rect, flags});
}

void WindowBatch::Apply()
{
    // Each group window is placed once, after all of its forms: one native move and resize.
    std::vector<FormGroup *> groups;
    for (const Entry &e : Entries) {
        FormGroup *group = &e.Window->Group();
        // Forms may share a group; listing it once gives each Defer exactly one Resume.
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
            groups.push_back(group);
            group->Defer();
        }
    }
    for (const Entry &e : Entries) {
        Form &w = *e.Window;
        // Read when the entry's turn comes: with NoMove, a second entry for the same form keeps
        // the position the first one gave it.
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
    for (FormGroup *group : groups)
        group->Resume();
}

} // namespace orrelin
