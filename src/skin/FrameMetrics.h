// SPDX-License-Identifier: MIT
#pragma once

namespace orrelin {

// The skin's frame sizes for every look, in pixels, as its [left], [top], [right] and [bottom]
// sections give them (0 when absent; no size falls back to another).
struct FrameMetrics {
    int LeftWidth = 0;
    int LeftInActiveWidth = 0;
    int TopHeight = 0;
    int TopInActiveHeight = 0;
    int TopRolledUpHeight = 0;
    int TopRolledUpInActiveHeight = 0;
    int RightWidth = 0;
    int RightInActiveWidth = 0;
    int BottomHeight = 0;
    int BottomInActiveHeight = 0;
    bool operator==(const FrameMetrics &) const = default;
};

} // namespace orrelin
