// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QMimeData>
#include <QString>

#include <memory>

namespace orrelin {

// Clipboard data that file managers paste as a copy of the file at path: text/uri-list,
// x-special/gnome-copied-files and application/x-kde-cutselection; with picture, also its pixels,
// which image editors and chats paste (Qt offers them as image/png and the other image types,
// encoded only when a program asks).
[[nodiscard]] std::unique_ptr<QMimeData> FileCopyData(const QString &path, const QImage &picture = {});

// Puts the file at path, and picture when given, on the clipboard.
void CopyFileToClipboard(const QString &path, const QImage &picture = {});
// Puts the path itself on the clipboard as text.
void CopyPathToClipboard(const QString &path);

} // namespace orrelin
