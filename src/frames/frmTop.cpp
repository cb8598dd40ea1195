// SPDX-License-Identifier: MIT
#include "frames/frmTop.h"

#include "platform/IniFile.h"
#include "platform/Picture.h"

namespace orrelin {

void TfrmTop::RenderFrame(int width, int height)
{
    PushLayered(NewPicture(width, height));
}

void TfrmTop::LoadSkinValues(const IniFile &) {}

} // namespace orrelin
