// SPDX-License-Identifier: MIT
#include "picture/Picture.h"

#include "picture/PictureCache.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <mutex>
#include <unistd.h>

namespace orrelin {

int PictureAllocationLimitMB()
{
    // Qt refuses pictures over 128 MB by default, too little for camera photos. Allow an
    // eighth of the machine's memory, between 512 MB and 2 GB of pixels.
    static const int limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        const qint64 totalMB = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / (1024 * 1024) : 0;
        return int(std::clamp<qint64>(totalMB / 8, 512, 2048));
    }();
    return limit;
}

namespace {
// Whether a premultiplied ARGB32 picture of size stays within the allocation limit.
bool FitsAllocationLimit(QSize size)
{
    // Pixels, not bytes: sides of 2^31 - 1 would take the byte count past 64 bits.
    return qint64(size.width()) * size.height() <= qint64(PictureAllocationLimitMB()) * 1024 * 1024 / 4;
}
} // namespace

QImage LoadPicture(const QString &path)
{
    // A fifo or device would block the reader or never end; only regular files are pictures.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    // Set once: the reader's limit is one global, and pictures are also decoded off the GUI thread.
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(PictureAllocationLimitMB()); });
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // Qt's limit counts the decoder's own format: a grey picture passes it and then grows
    // fourfold in the conversion below. The size the header declares is checked against the
    // shown format before a pixel is decoded.
    if (const QSize declared = reader.size(); declared.isValid() && !FitsAllocationLimit(declared))
        return {};
    QImage picture;
    if (!reader.read(&picture) || picture.isNull() || !FitsAllocationLimit(picture.size()))
        return {};
    // In place: a new copy of a 24 MP picture costs forty times as much.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    return picture;
}

QImage LoadPictureNoCase(const QString &path)
{
    return PictureCache::Shared().Load(path);
}

QImage NewPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // Refuse what loading would refuse too, rather than fail inside the allocator.
    if (!FitsAllocationLimit(QSize(width, height)))
        return {};
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    return picture;
}

void RotateFlipPicture(QImage &picture, RotateFlip how)
{
    if (picture.isNull())
        return;
    switch (how) {
    case RotateFlip::Rotate90:
        picture = picture.transformed(QTransform().rotate(90));
        break;
    case RotateFlip::Rotate180:
        picture.mirror(true, true);
        break;
    case RotateFlip::Rotate270:
        picture = picture.transformed(QTransform().rotate(270));
        break;
    case RotateFlip::FlipX:
        picture.mirror(true, false);
        break;
    case RotateFlip::FlipY:
        picture.mirror(false, true);
        break;
    }
}

} // namespace orrelin
