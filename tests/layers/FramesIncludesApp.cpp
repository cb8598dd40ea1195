// SPDX-License-Identifier: MIT
// Must not compile: the frames stand below the middle window.
#include "app/frmMiddle.h"
