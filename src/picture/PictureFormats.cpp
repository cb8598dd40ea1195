// SPDX-License-Identifier: MIT
#include "picture/PictureFormats.h"

#include <QImageReader>

namespace orrelin {

// Starts from a fixed preferred order, drops what no reader reports, then appends the remaining
// reported formats; the two functions below build their masks from this order.
QStringList PictureSuffixes()
{
    // Built once, on the first call; image formats that become available later are not picked up
    // until the program restarts.
    static const QStringList suffixes = [] {
        // The best-known first, so that a dialog's filter reads naturally.
        QStringList list = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                            QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff"),
                            QStringLiteral("bmp"), QStringLiteral("webp")};
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        QStringList known;
        for (const QByteArray &format : formats)
            known.append(QString::fromLatin1(format).toLower());
        // Without a WebP plugin, for example, "webp" goes here, while the order of the others
        // stays.
        list.removeIf([&](const QString &suffix) { return !known.contains(suffix); });
        // Formats outside the preferred list, such as "svg" where its plugin is installed, follow
        // in Qt's order; the check keeps "png" from appearing twice.
        for (const QString &suffix : std::as_const(known)) {
            if (!list.contains(suffix))
                list.append(suffix);
        }
        // Qt reads "jpeg" and "jpg"; cameras also write ".jpe".
        if (list.contains(QStringLiteral("jpeg")) && !list.contains(QStringLiteral("jpe")))
            list.append(QStringLiteral("jpe"));
        return list;
    }();
    return suffixes;
}

QString PictureMaskOfReaders()
{
    QStringList patterns;
    for (const QString &suffix : PictureSuffixes())
        patterns.append(QStringLiteral("*.") + suffix);
    return patterns.join(u';');
}

QString PictureDialogPatterns()
{
    // Only the separators change: "*.png;*.jpg" becomes "*.png *.jpg".
    return PictureMaskOfReaders().replace(u';', u' ');
}

} // namespace orrelin
