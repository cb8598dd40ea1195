// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/ExecLine.h"
#include "desktop/XdgEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orrelin {

// An application's desktop file as read from its [Desktop Entry] group; other groups are
// ignored. Strings have their escapes undone; Name is localised for the locale it was read with.
struct DesktopEntry {
    QString Id; // desktop file ID, such as "vendor-viewer.desktop"
    QString FilePath;
    QString Type;
    QString Name;
    QString Icon;
    QString Exec;
    QString TryExec;
    QString WorkingFolder; // Path=
    QStringList MimeTypes;
    QStringList OnlyShowIn;
    QStringList NotShowIn;
    bool Terminal = false;
    bool NoDisplay = false;
    bool Hidden = false;
};

// The desktop file text's [Desktop Entry] group, with Name chosen for locale (a POSIX locale
// name such as "sr_RS@latin"). nullopt when that group is not the file's first.
[[nodiscard]] std::optional<DesktopEntry> ParseDesktopEntry(const QByteArray &text, const QString &locale);

// Reads the desktop file at filePath under the desktop file ID id; nullopt when it cannot be
// read or is no desktop file.
[[nodiscard]] std::optional<DesktopEntry> ReadDesktopEntry(const QString &filePath, const QString &id,
                                                           const QString &locale);

// Whether entry is an application this session may offer: Type=Application, not Hidden, shown
// in the current desktop, its TryExec found, its Exec well formed with its program found on
// PATH, and a terminal at hand when it needs one.
[[nodiscard]] bool IsValidApplication(const DesktopEntry &entry, const XdgEnvironment &env);

// The command that opens file (an absolute path, or empty for none) with entry; nullopt when
// the entry cannot be started here. Runs in the entry's Path, or else in the home folder.
[[nodiscard]] std::optional<LaunchCommand> CommandFor(const DesktopEntry &entry, const QString &file,
                                                      const XdgEnvironment &env);

// Splits a desktop-file list value at its unescaped ";" and undoes each item's escapes.
[[nodiscard]] QStringList SplitDesktopList(const QString &value);

} // namespace orrelin
