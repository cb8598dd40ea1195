// SPDX-License-Identifier: MIT
#include "picture/PictureAhead.h"

#include "picture/Picture.h"

#include <QImageReader>

#include <algorithm>

namespace orrelin {

PictureAhead::PictureAhead(qint64 byteLimit, std::chrono::nanoseconds settle)
    : ByteLimit(byteLimit), Settle(settle), Worker([this] { Run(); })
{}

PictureAhead::~PictureAhead()
{
    {
        std::lock_guard locker(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Worker.join();
}

qint64 PictureAhead::DefaultByteLimit()
{
    return qint64(PictureAllocationLimitMB()) * 1024 * 1024 / 2;
}

void PictureAhead::Want(const QStringList &paths)
{
    {
        std::lock_guard locker(Lock);
        Wanted = paths;
        std::erase_if(Done, [&](const auto &entry) { return !paths.contains(entry.first); });
        Skipped.clear();
    }
    Changed.notify_all();
}

std::optional<QImage> PictureAhead::Take(const QString &path)
{
    std::unique_lock locker(Lock);
    Changed.wait(locker, [&] { return Busy != path; });
    Wanted.removeAll(path);
    const auto found = Done.find(path);
    if (found == Done.end())
        return std::nullopt;
    Ready ready = std::move(found->second);
    Done.erase(found);
    locker.unlock();
    if (!ready.Stamp || FileStamp::Of(path) != ready.Stamp)
        return std::nullopt;
    return std::move(ready.Picture);
}

int PictureAhead::Decodes() const
{
    std::lock_guard locker(Lock);
    return DecodeCount;
}

void PictureAhead::WaitUntilIdle() const
{
    std::unique_lock locker(Lock);
    Changed.wait(locker, [&] {
        return Busy.isEmpty() && std::all_of(Wanted.begin(), Wanted.end(), [&](const QString &path) {
                   return Done.contains(path) || Skipped.contains(path);
               });
    });
}

qint64 PictureAhead::HeldBytes() const
{
    qint64 bytes = 0;
    for (const auto &[path, ready] : Done)
        bytes += ready.Picture.sizeInBytes();
    return bytes;
}

void PictureAhead::Run()
{
    std::unique_lock locker(Lock);
    for (;;) {
        QString next;
        Changed.wait(locker, [&] {
            if (Stopping)
                return true;
            for (const QString &path : std::as_const(Wanted)) {
                if (!Done.contains(path) && !Skipped.contains(path)) {
                    next = path;
                    return true;
                }
            }
            return false;
        });
        if (Stopping)
            return;

        // The header tells the size without decoding; a picture that would pass the bound is
        // left for stepping to load when it is shown.
        const qint64 room = ByteLimit - HeldBytes();
        Busy = next;
        locker.unlock();
        const PictureFacts facts = ReadPictureFacts(next);
        const QSize size = facts.Failure == PictureFailure::None ? facts.UprightSize : QSize();
        const bool fits = size.isValid() && qint64(size.width()) * size.height() * 4 <= room;
        std::optional<FileStamp> stamp = FileStamp::Of(next);
        if (stamp && !stamp->Settled(Settle))
            stamp.reset();
        QImage picture = fits ? LoadPicture(next) : QImage();
        locker.lock();
        Busy.clear();
        if (!fits)
            Skipped.insert(next);
        else {
            ++DecodeCount;
            if (Wanted.contains(next) && picture.sizeInBytes() <= ByteLimit - HeldBytes())
                Done[next] = Ready{stamp, std::move(picture)};
            else
                Skipped.insert(next);
        }
        locker.unlock();
        Changed.notify_all();
        locker.lock();
    }
}

} // namespace orrelin
