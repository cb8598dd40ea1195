// SPDX-License-Identifier: MIT
#include "desktop/FileProperties.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace orrelin {

FileProperties ReadFileProperties(const QString &path)
{
    const QFileInfo info(path);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    FileProperties properties;
    properties.Name = info.fileName();
    properties.Folder = info.absolutePath();
    properties.TypeName = type.name();
    properties.TypeDescription = type.comment();
    properties.Size = info.size();
    properties.PictureSize = QImageReader(path).size();
    properties.Modified = info.lastModified();
    return properties;
}

} // namespace orrelin
