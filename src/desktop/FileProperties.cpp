// SPDX-License-Identifier: MIT
#include "desktop/FileProperties.h"

#include "picture/Picture.h"

#include <QFileInfo>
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
    const PictureFacts facts = ReadPictureFacts(path);
    properties.PictureSize = facts.UprightSize;
    // Only formats that can say how the picture is turned have an orientation to show.
    static const QByteArrayList turnable = {"jpeg", "tiff", "avif", "heif", "jxl"};
    properties.Orientation =
        facts.StoredSize.isValid() && turnable.contains(facts.Format) ? facts.Orientation : 0;
    properties.Modified = info.lastModified();
    return properties;
}

QString OrientationText(int orientation)
{
    static const char *const shown[] = {
        "as stored",
        "mirrored left to right",
        "turned half round",
        "mirrored top to bottom",
        "mirrored along its diagonal",
        "turned a quarter clockwise",
        "turned a quarter clockwise and mirrored top to bottom",
        "turned a quarter anticlockwise",
    };
    if (orientation < 1 || orientation > 8)
        return QStringLiteral("Unknown");
    return QStringLiteral("%1 (shown %2)").arg(orientation).arg(QString::fromLatin1(shown[orientation - 1]));
}

} // namespace orrelin
