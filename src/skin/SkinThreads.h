// SPDX-License-Identifier: MIT
#pragma once

class QThreadPool;

namespace orrelin {

// The thread that reads skins and button sets chosen from the menus, so that the windows
// answer while a folder of pictures is decoded. One: a switch asked for while another reads
// waits behind it, and only the last one asked for is shown.
[[nodiscard]] QThreadPool &SkinThreads();

} // namespace orrelin
