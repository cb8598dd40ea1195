// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

namespace orrelin {

// The middle heights of the roll-up steps for a middle window height tall: from the full height
// down in tenths while more than a tenth is left. A height under 10 has no step.
[[nodiscard]] std::vector<int> RollUpHeights(int height);

// The middle heights of the roll-down steps back to unrolledHeight: from 0 up in tenths, then
// the full height once more.
[[nodiscard]] std::vector<int> RollDownHeights(int unrolledHeight);

} // namespace orrelin
