// SPDX-License-Identifier: MIT
#include "desktop/FileClipboard.h"

#include "platform/Paths.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace orrelin {

std::unique_ptr<QMimeData> FileCopyData(const QString &path, const QImage &picture)
{
    const QUrl url = FileUrl(AbsolutePath(path));
    auto data = std::make_unique<QMimeData>();
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"),
                  QByteArrayLiteral("copy\n") + url.toEncoded());
    data->setData(QStringLiteral("application/x-kde-cutselection"), QByteArrayLiteral("0"));
    if (!picture.isNull())
        data->setImageData(picture);
    return data;
}

void CopyFileToClipboard(const QString &path, const QImage &picture)
{
    QGuiApplication::clipboard()->setMimeData(FileCopyData(path, picture).release());
}

void CopyPathToClipboard(const QString &path)
{
    // Text is UTF-8: a byte that is no UTF-8 cannot be carried, and shows as U+FFFD.
    QGuiApplication::clipboard()->setText(PathForDisplay(path));
}

} // namespace orrelin
