// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

namespace orrelin {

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

} // namespace orrelin
