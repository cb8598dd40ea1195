// SPDX-License-Identifier: MIT
// Must not compile: the frames and the toolbar stand side by side.
#include "toolbar/SkinButton.h"
