// SPDX-License-Identifier: MIT
#include "desktop/FileProperties.h"

#include "picture/FileStamp.h"
#include "picture/Picture.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace orrelin {

// Gathers what a properties window shows, from Qt's file information, the MIME database and the
// picture's header. A name that Qt cannot express takes a second route: its type is found through
// an already open file, and its size and time come from a FileStamp. OrientationText then puts the
// orientation number into words.
FileProperties ReadFileProperties(const QString &path)
{
    const QFileInfo info(path);
    // Qt cannot name a file whose name is no UTF-8: it is read by its bytes.
    const bool nameable = NameableByQt(path);
    QFile file;
    // The file is opened only for a name Qt cannot express. If opening fails, the type is looked
    // up from the file information after all.
    const QMimeType type = nameable || !OpenForReading(file, path)
                               ? QMimeDatabase().mimeTypeForFile(info)
                               : QMimeDatabase().mimeTypeForFileNameAndData(PathForDisplay(path), &file);
    FileProperties properties;
    properties.Name = PathForDisplay(info.fileName());
    properties.Folder = PathForDisplay(info.absolutePath());
    properties.TypeName = type.name();
    properties.TypeDescription = type.comment();
    properties.Size = info.size();
    const PictureFacts facts = ReadPictureFacts(path);
    properties.PictureSize = facts.UprightSize;
    // Only formats that can say how the picture is turned have an orientation to show.
    static const QByteArrayList turnable = {"jpeg", "tiff", "avif", "heif", "jxl"};
    // Zero makes the dialog leave out the orientation row.
    properties.Orientation =
        facts.StoredSize.isValid() && turnable.contains(facts.Format) ? facts.Orientation : 0;
    properties.Modified = info.lastModified();
    // QFileInfo cannot reach such a file, so its size and time are replaced when a stamp can be
    // had.
    if (const std::optional<FileStamp> stamp = FileStamp::Of(path); !nameable && stamp) {
        properties.Size = stamp->Size;
        // The stamp counts nanoseconds: 1,500,000,000 becomes 1500 ms, one and a half seconds
        // after the epoch.
        properties.Modified = QDateTime::fromMSecsSinceEpoch(stamp->Modified / 1'000'000);
    }
    return properties;
}

QString OrientationText(int orientation)
{
    // Ordered by orientation value, starting at 1: value 6 reads index 5, "turned a quarter
    // clockwise".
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
    // Keeps the index within the eight texts; 0 would read before the first one.
    if (orientation < 1 || orientation > 8)
        return QStringLiteral("Unknown");
    return QStringLiteral("%1 (shown %2)").arg(orientation).arg(QString::fromLatin1(shown[orientation - 1]));
}

} // namespace orrelin
