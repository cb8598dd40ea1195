// SPDX-License-Identifier: MIT
#pragma once

namespace orrelin {

// Sends every request queued for the window system now, without handling any queued input:
// an animation step reaches the screen before the next one is made.
void FlushWindowSystem();

} // namespace orrelin
