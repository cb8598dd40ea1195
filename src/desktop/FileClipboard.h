// SPDX-License-Identifier: MIT
#pragma once

#include <QMimeData>
#include <QString>

#include <memory>

namespace orrelin {

// Clipboard data that file managers paste as a copy of the file at path: text/uri-list,
// x-special/gnome-copied-files and application/x-kde-cutselection.
[[nodiscard]] std::unique_ptr<QMimeData> FileCopyData(const QString &path);

// Puts the file at path on the clipboard for file managers to paste as a copy.
void CopyFileToClipboard(const QString &path);
// Puts the path itself on the clipboard as text.
void CopyPathToClipboard(const QString &path);

} // namespace orrelin
