// SPDX-License-Identifier: MIT
#include "frames/frmRight.h"

#include "platform/IniFile.h"
#include "platform/Picture.h"

namespace orrelin {

void TfrmRight::RenderFrame(int width, int height)
{
    PushLayered(NewPicture(width, height));
}

void TfrmRight::LoadSkinValues(const IniFile &) {}

} // namespace orrelin
