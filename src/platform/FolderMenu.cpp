// SPDX-License-Identifier: MIT
#include "platform/FolderMenu.h"

#include "platform/Screen.h"

#include <QMenu>

namespace orrelin {

// Offers folder names in a popup menu and returns the chosen one from the item's data, since the
// item's text may differ: "R&D" is stored there as "R&&D".
void FillFolderMenu(QMenu &menu, const QStringList &names)
{
    menu.clear();
    for (const QString &name : names) {
        QString text = name;
        text.replace(u'&', QStringLiteral("&&"));
        menu.addAction(text)->setData(name);
    }
}

QString FolderOfItem(const QAction &item)
{
    return item.data().toString();
}

std::optional<QString> ChooseFolderAtCursor(const QStringList &names)
{
    QMenu menu;
    FillFolderMenu(menu, names);
    const QAction *chosen = menu.exec(CursorPos());
    if (!chosen)
        return std::nullopt;
    // The item belongs to the local menu, so its name is copied out before the menu goes.
    return FolderOfItem(*chosen);
}

} // namespace orrelin
