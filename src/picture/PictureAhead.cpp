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
}

PictureAhead::~PictureAhead()
{
    // Decodes under way run on to their end; their pictures are dropped.
    for (const auto &[path, watcher] : Busy)
        watcher->disconnect();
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
    return Busy.empty() && std::all_of(Wanted.begin(), Wanted.end(), [&](const QString &path) {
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
    const int most = AheadThreads().maxThreadCount();
    for (const QString &path : std::as_const(Wanted)) {
        if (int(Busy.size()) >= most)
            return;
        if (Done.contains(path) || Skipped.contains(path) || Busy.contains(path))
            continue;
        // Room goes by the order wanted: what is held for pictures wanted later gives way. A
        // decode under way is counted at the largest size seen, so that two together keep
        // within the bound.
        const qint64 room = ByteLimit - HeldBytesBefore(path) - qint64(Busy.size()) * LargestDecoded;
        if (!Busy.empty() && (LargestDecoded == 0 || room <= 0))
            return;
        auto watcher = std::make_unique<QFutureWatcher<Decoded>>();
        connect(watcher.get(), &QFutureWatcher<Decoded>::finished, this, [this, path] { Finished(path); });
        watcher->setFuture(QtConcurrent::run(&AheadThreads(), DecodeAhead, path, room, Settle, Clock));
        Busy.emplace(path, std::move(watcher));
    }
}

void PictureAhead::Finished(QString path)
{
    const auto busy = Busy.find(path);
    if (busy == Busy.end())
        return;
    // Not deleted here: this runs inside the watcher's own signal.
    QFutureWatcher<Decoded> *watcher = busy->second.release();
    Busy.erase(busy);
    watcher->deleteLater();
    Decoded decoded = watcher->future().takeResult();
    if (decoded.Fits)
        ++DecodeCount;
    LargestDecoded = std::max(LargestDecoded, decoded.Picture.sizeInBytes());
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
