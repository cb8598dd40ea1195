// SPDX-License-Identifier: MIT
#pragma once

#include <QFlags>
#include <QRect>

#include <vector>

namespace orrelin {

class Form;

// What one placement of a batch does besides moving and sizing its window.
enum class Placement : unsigned {
    NoZOrder = 0x1,      // keep the stacking order (every placement of the group does)
    NoMove = 0x2,        // keep the window's position
    NoSize = 0x4,        // keep the window's size
    ShowWindow = 0x8,    // map the window (the visibility property is not touched)
    HideWindow = 0x10,   // unmap the window
    NoOwnerZOrder = 0x20 // leave the owner's stacking alone
};
Q_DECLARE_FLAGS(PlacementFlags, Placement)
Q_DECLARE_OPERATORS_FOR_FLAGS(PlacementFlags)

// A batch of window placements, applied back to back in the order they were added. The forms'
// model changes entry by entry; then each group window makes one native move and resize over
// the union of its shown forms and places them at their offsets, in the same event-loop turn.
class WindowBatch {
public:
    explicit WindowBatch(int expectedCount) { Entries.reserve(size_t(std::max(expectedCount, 0))); }

    void Add(Form &window, const QRect &rect, PlacementFlags flags);
    // Applies every entry: each window whose size changes raises its FormCanResize first.
    void Apply();

private:
    struct Entry {
        Form *Window;
        QRect Rect;
        PlacementFlags Flags;
    };
    std::vector<Entry> Entries;
};

} // namespace orrelin
