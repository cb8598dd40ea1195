// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/XdgEnvironment.h"

#include <QDBusConnection>
#include <QMenu>
#include <QString>

#include <functional>
#include <optional>

namespace orrelin {

// What the file menu needs of the desktop and of the window that opens it.
struct FileMenuContext {
    XdgEnvironment Environment;
    std::optional<QDBusConnection> Bus; // empty: the session bus, reached only when an entry needs it
    QWidget *Owner = nullptr;           // parents the messages and windows the entries open
    std::function<void()> SaveAs;       // saves the picture as shown; empty: no "Save As…" entry
    // Renames the file, which changes what the window shows; none leaves "Rename…" out.
    std::function<void()> Rename = {};
};

// Fills menu with the desktop's actions for the file at path, top to bottom: "Open with NAME"
// for the default application, an "Open With" submenu of the others in preference order, "Save
// As…" when the context can save, "Show in Folder", "Copy", "Copy Path", "Rename…" when the
// context can rename, "Move to Trash" and "Properties". Each entry carries itself out when
// triggered; only Rename changes what the program shows.
void BuildFileContextMenu(QMenu &menu, const QString &path, const FileMenuContext &context);

} // namespace orrelin
