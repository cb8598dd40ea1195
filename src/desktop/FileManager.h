// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/XdgEnvironment.h"

#include <QDBusConnection>
#include <QString>

#include <functional>

namespace orrelin {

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

} // namespace orrelin
