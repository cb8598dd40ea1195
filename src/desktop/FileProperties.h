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
    QSize PictureSize;       // as shown, upright; invalid when the file's header gives none
    int Orientation = 0;     // the EXIF orientation 1 to 8; 0 when the format has none
    QDateTime Modified;
};

[[nodiscard]] FileProperties ReadFileProperties(const QString &path);

// The orientation value and how it makes the picture show, such as "6 (shown turned a quarter
// clockwise)"; "Unknown" outside 1 to 8.
[[nodiscard]] QString OrientationText(int orientation);

} // namespace orrelin
