// SPDX-License-Identifier: MIT
// Placeholders until the picture view lands.
#include "app/frmMiddle.h"

namespace orrelin {
void TfrmMiddle::OpenFromDialog() {}
void TfrmMiddle::StepInFolder(int) {}
} // namespace orrelin
