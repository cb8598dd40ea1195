// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"
#include "desktop/FileContextMenu.h"
#include "platform/Paths.h"
#include "platform/Screen.h"

#include <QMenu>

namespace orrelin {

bool TfrmMiddle::Image2ContextPopup(std::optional<QPoint> at)
{
    // Before the first picture, or once its file has gone, there is nothing to offer.
    if (ImagePath.isEmpty() || KindOf(ImagePath) == PathKind::Missing)
        return false;
    QMenu menu(this);
    FileMenuContext context{XdgEnvironment::FromProcess(), std::nullopt, this, [this] { SaveShownAs(); }};
    context.Rename = [this] { RunViewerCommand(QStringLiteral("rename")); };
    BuildFileContextMenu(menu, ImagePath, context);
    menu.exec(at.value_or(CursorPos()));
    return true;
}

} // namespace orrelin
