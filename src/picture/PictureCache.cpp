// SPDX-License-Identifier: MIT
#include "picture/PictureCache.h"

#include "picture/Picture.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace orrelin {

PictureCache::PictureCache(qint64 byteLimit, std::chrono::nanoseconds trustAfter)
    : ByteLimit(byteLimit), TrustAfter(trustAfter)
{}

PictureCache &PictureCache::Shared()
{
    static PictureCache cache;
    return cache;
}

QImage PictureCache::Load(const QString &path)
{
    {
        QMutexLocker locker(&Lock);
        const auto found = Entries.constFind(path);
        if (found != Entries.constEnd() && FileStamp::Of(found->Resolved) == found->Seen)
            return found->Picture;
    }

    const QString resolved = ResolvePathNoCase(path);
    const bool exists = QFileInfo(resolved).isFile();
    // A missing file is watched through its folder: adding any file to it changes the folder.
    const QString watched = exists ? resolved : ResolvePathNoCase(QFileInfo(path).path());
    // Taken before the decode, so a change made while decoding shows at the next load.
    std::optional<FileStamp> stamp = FileStamp::Of(watched);
    if (stamp && !stamp->Settled(TrustAfter))
        stamp.reset();
    QImage picture = exists ? LoadPicture(resolved) : QImage();

    QMutexLocker locker(&Lock);
    if (exists)
        ++DecodeCount;
    const auto old = Entries.constFind(path);
    if (old != Entries.constEnd()) {
        Bytes -= old->Picture.sizeInBytes();
        Entries.erase(old);
    }
    if (!stamp)
        return picture;
    // Skins are small; a bound this far above them only matters when something goes wrong.
    if (Bytes + picture.sizeInBytes() > ByteLimit) {
        Entries.clear();
        Bytes = 0;
    }
    if (picture.sizeInBytes() <= ByteLimit) {
        Entries.insert(path, Entry{watched, *stamp, picture});
        Bytes += picture.sizeInBytes();
    }
    return picture;
}

void PictureCache::Clear()
{
    QMutexLocker locker(&Lock);
    Entries.clear();
    Bytes = 0;
}

int PictureCache::Decodes() const
{
    QMutexLocker locker(&Lock);
    return DecodeCount;
}

} // namespace orrelin
