// SPDX-License-Identifier: MIT
#pragma once

class QThreadPool;

namespace orrelin {

// The threads that decode the picture asked for. More than one: a decode the user has stepped
// past runs on to its end, and the next picture must not queue behind it.
[[nodiscard]] QThreadPool &OpeningThreads();

// The threads that decode pictures ahead of being asked for, apart from the opening ones so
// that a picture asked for never waits behind a neighbour. Two: both processors of a small
// machine when the user steps quickly.
[[nodiscard]] QThreadPool &AheadThreads();

} // namespace orrelin
