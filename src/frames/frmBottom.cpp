// SPDX-License-Identifier: MIT
#include "frames/frmBottom.h"

#include "platform/IniFile.h"
#include "platform/Picture.h"

namespace orrelin {

void TfrmBottom::RenderFrame(int width, int height)
{
    PushLayered(NewPicture(width, height));
}

void TfrmBottom::LoadSkinValues(const IniFile &) {}

} // namespace orrelin
