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

// The frame sizes of one look: L, R, T and B around the middle window.
struct FrameSizes {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
};

// The frame sizes of the look given by isActive and rolledUp. Only the title bar has a
// rolled-up size.
[[nodiscard]] constexpr FrameSizes FrameSizesFor(const FrameMetrics &m, bool isActive, bool rolledUp)
{
    FrameSizes f;
    f.Left = isActive ? m.LeftWidth : m.LeftInActiveWidth;
    f.Right = isActive ? m.RightWidth : m.RightInActiveWidth;
    f.Bottom = isActive ? m.BottomHeight : m.BottomInActiveHeight;
    if (rolledUp)
        f.Top = isActive ? m.TopRolledUpHeight : m.TopRolledUpInActiveHeight;
    else
        f.Top = isActive ? m.TopHeight : m.TopInActiveHeight;
    return f;
}

} // namespace orrelin
