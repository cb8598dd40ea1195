// SPDX-License-Identifier: MIT
#include "picture/PictureAhead.h"

#include "picture/Picture.h"
#include "picture/PictureLoad.h"
#include "picture/PictureThreads.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace orrelin {

namespace {

PictureAhead::Decoded DecodeAhead(const QString &path, qint64 room, std::chrono::nanoseconds settle,
                                  const WallClock &clock)
{
    PictureAhead::Decoded decoded;
    // The header tells the size without decoding; a picture that would pass the bound, or that
    // decoding would refuse, is left for opening to load and explain when it is shown.
    const PictureFacts facts = ReadPictureFacts(path);
    const QSize size = facts.Failure == PictureFailure::None ? facts.UprightSize : QSize();
    decoded.Fits = size.isValid() && qint64(size.width()) * size.height() * 4 <= room;
    if (!decoded.Fits)
        return decoded;
    // Taken before the decode, so a change made while decoding shows as a change.
    decoded.Stamp = FileStamp::Of(path);
    if (decoded.Stamp && !decoded.Stamp->Settled(settle, clock()))
        decoded.Stamp.reset();
    decoded.Picture = LoadPicture(path);
    return decoded;
}

} // namespace

PictureAhead::PictureAhead(qint64 byteLimit, std::chrono::nanoseconds settle, WallClock clock,
                           QObject *parent)
    : QObject(parent), ByteLimit(byteLimit), Settle(settle), Clock(std::move(clock))
{
    connect(&Watcher, &QFutureWatcher<Decoded>::finished, this, &PictureAhead::Finished);
}

PictureAhead::~PictureAhead()
{
    Watcher.disconnect();
}

qint64 PictureAhead::DefaultByteLimit()
{
    return qint64(PictureAllocationLimitMB()) * 1024 * 1024 / 2;
}

void PictureAhead::Want(const QStringList &paths)
{
    Wanted = paths;
    std::erase_if(Done, [&](const auto &entry) { return !paths.contains(entry.first); });
    Skipped.clear();
    StartNext();
    if (IsIdle())
        Q_EMIT Idle();
}

void PictureAhead::Keep(const QString &path, QImage picture, const FileStamp &stamp)
{
    if (picture.isNull() || Done.contains(path) || picture.sizeInBytes() > ByteLimit - HeldBytes())
        return;
    Done[path] = Decoded{true, stamp, std::move(picture)};
}

std::optional<QImage> PictureAhead::Take(const QString &path)
{
    Wanted.removeAll(path);
    const auto found = Done.find(path);
    if (found == Done.end())
        return std::nullopt;
    Decoded ready = std::move(found->second);
    Done.erase(found);
    if (!ready.Stamp || FileStamp::Of(path) != ready.Stamp)
        return std::nullopt;
    return std::move(ready.Picture);
}

bool PictureAhead::IsIdle() const
{
    return Busy.isEmpty() && std::all_of(Wanted.begin(), Wanted.end(), [&](const QString &path) {
               return Done.contains(path) || Skipped.contains(path);
           });
}

qint64 PictureAhead::HeldBytes() const
{
    qint64 bytes = 0;
    for (const auto &[path, ready] : Done)
        bytes += ready.Picture.sizeInBytes();
    return bytes;
}

qint64 PictureAhead::HeldBytesBefore(const QString &path) const
{
    const qsizetype rank = Wanted.indexOf(path);
    qint64 bytes = 0;
    for (const auto &[held, ready] : Done) {
        // A picture kept but not wanted yet counts as wanted first: the next Want decides.
        const qsizetype heldRank = Wanted.indexOf(held);
        if (heldRank < 0 || heldRank < rank)
            bytes += ready.Picture.sizeInBytes();
    }
    return bytes;
}

void PictureAhead::StartNext()
{
    if (!Busy.isEmpty())
        return;
    const auto next = std::find_if(Wanted.begin(), Wanted.end(), [&](const QString &path) {
        return !Done.contains(path) && !Skipped.contains(path);
    });
    if (next == Wanted.end())
        return;
    Busy = *next;
    // Room goes by the order wanted: what is held for pictures wanted later gives way.
    Watcher.setFuture(QtConcurrent::run(&AheadThreads(), DecodeAhead, Busy, ByteLimit - HeldBytesBefore(Busy),
                                        Settle, Clock));
}

void PictureAhead::Finished()
{
    const QString path = std::exchange(Busy, QString());
    Decoded decoded = Watcher.future().takeResult();
    if (decoded.Fits)
        ++DecodeCount;
    // Wanted still, and the room still there: the bound may have shrunk while it decoded.
    const qint64 bytes = decoded.Picture.sizeInBytes();
    if (decoded.Fits && Wanted.contains(path) && bytes <= ByteLimit - HeldBytesBefore(path)) {
        // Pictures wanted later give way, the last first.
        for (qsizetype i = Wanted.size() - 1; i > Wanted.indexOf(path) && bytes > ByteLimit - HeldBytes();
             --i) {
            if (Done.erase(Wanted[i]) > 0)
                Skipped.insert(Wanted[i]);
        }
        Done[path] = std::move(decoded);
    } else {
        Skipped.insert(path);
    }
    StartNext();
    if (IsIdle())
        Q_EMIT Idle();
}

} // namespace orrelin
