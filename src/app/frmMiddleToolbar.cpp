// SPDX-License-Identifier: MIT
// What the toolbar asks of the middle window.
#include "app/ViewerCommands.h"
#include "app/frmMiddle.h"
#include "toolbar/ToolbarPanel.h"
#include "view/PicturePanel.h"

namespace orrelin {

void TfrmMiddle::DrawButtonAtOnce(const TSkinButton &button)
{
    Toolbar->DrawButtonAtOnce(button);
}

QString TfrmMiddle::CommandTitle(const QString &action) const
{
    return orrelin::CommandTitle(action);
}

bool TfrmMiddle::IsMoveMode() const
{
    return Image2->MoveMode;
}

} // namespace orrelin
