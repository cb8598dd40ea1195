// SPDX-License-Identifier: MIT
// Must not compile: the picture layer stands below the view.
#include "view/ViewRules.h"
