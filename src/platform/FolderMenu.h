// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QAction;
class QMenu;

namespace orrelin {

// Fills menu with one item per folder name, shown exactly as named: Qt would read "&" as a
// mnemonic, so it is doubled in the text, and the raw name is the item's data.
void FillFolderMenu(QMenu &menu, const QStringList &names);

// The raw folder name of a menu item made by FillFolderMenu.
[[nodiscard]] QString FolderOfItem(const QAction &item);

// Pops a menu of names up at the cursor and waits for the choice; nullopt when dismissed.
[[nodiscard]] std::optional<QString> ChooseFolderAtCursor(const QStringList &names);

} // namespace orrelin
