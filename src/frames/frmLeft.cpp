// SPDX-License-Identifier: MIT
#include "frames/frmLeft.h"

#include "platform/IniFile.h"
#include "platform/Picture.h"

namespace orrelin {

void TfrmLeft::RenderFrame(int width, int height)
{
    PushLayered(NewPicture(width, height));
}

void TfrmLeft::LoadSkinValues(const IniFile &) {}

} // namespace orrelin
