// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DesktopEntry.h"
#include "platform/XdgEnvironment.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QIcon>
#include <QMimeData>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace orrelin {

// The outcome of moving a file to the trash.
struct TrashResult {
    bool Moved = false;
    QString TrashedPath; // where the file now lies
    QString Error;       // why it stayed, in words for the user
};

// Moves the file at path into the user's trash. On failure the file stays where it was and
// Error says why.
[[nodiscard]] TrashResult MoveToTrash(const QString &path);

// Clipboard data that file managers paste as a copy of the file at path: text/uri-list,
// x-special/gnome-copied-files and application/x-kde-cutselection.
[[nodiscard]] std::unique_ptr<QMimeData> FileCopyData(const QString &path);

// The org.freedesktop.FileManager1 methods this program calls.
enum class FileManagerMethod { ShowItems, ShowItemProperties };

// Asks the session's file manager to run method for the file at path. otherwise runs instead,
// at once or when the answer comes, when no file manager is registered or can be started on
// bus, or when it answers with an error.
void CallFileManager(const QDBusConnection &bus, FileManagerMethod method, const QString &path,
                     std::function<void()> otherwise);

// Opens the folder that holds path with the desktop's default application for folders; false
// when there is none or it cannot be started.
[[nodiscard]] bool OpenContainingFolder(const QString &path, const XdgEnvironment &env);

// What a properties window shows of a file.
struct FileProperties {
    QString Name;
    QString Folder;
    QString TypeName;        // such as "image/png"
    QString TypeDescription; // such as "PNG image"
    qint64 Size = 0;         // bytes
    QSize PictureSize;       // invalid when the file's header gives none
    QDateTime Modified;
};

[[nodiscard]] FileProperties ReadFileProperties(const QString &path);

// The icon of an application: its Icon= file, the theme's icon of that name, or a picture of
// that name in a pixmaps folder; fallback when there is none.
[[nodiscard]] QIcon ApplicationIcon(const DesktopEntry &entry, const XdgEnvironment &env,
                                    const QIcon &fallback);

} // namespace orrelin
