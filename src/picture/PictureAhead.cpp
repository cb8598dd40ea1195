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
                                  const WallClock &clock, const std::function<QSize(QSize)> &shownSize)
{
    PictureAhead::Decoded decoded;
    // The header tells the size without decoding; a picture that would pass the bound, or that
    // decoding would refuse, is left for opening to load and explain when it is shown.
    DecodedPicture picture = DecodePicture(path, [&](const PictureFacts &facts) -> std::optional<QSize> {
        const QSize size = facts.UprightSize;
        decoded.Fits = size.isValid() && BytesWithHalves(size, shownSize ? shownSize(size) : QSize()) <= room;
        return decoded.Fits ? std::optional<QSize>(QSize()) : std::nullopt;
    });
    if (!decoded.Fits)
        return decoded;
    // Taken as the file was opened, so a change made while decoding shows as a change.
    decoded.Stamp = picture.Stamp;
    if (decoded.Stamp && !decoded.Stamp->Settled(settle, clock()))
        decoded.Stamp.reset();
    if (picture.Failure == PictureFailure::None)
        decoded.Picture.Picture = std::move(picture.Picture);
    if (shownSize && !decoded.Picture.Picture.isNull())
        decoded.Picture.Halves =
            HalvesDownTo(decoded.Picture.Picture, shownSize(decoded.Picture.Picture.size()));
    return decoded;
}

} // namespace

PictureAhead::PictureAhead(qint64 byteLimit, std::chrono::nanoseconds settle, WallClock clock,
                           QObject *parent)
    : QObject(parent), ByteLimit(byteLimit), Settle(settle), Clock(std::move(clock))
{}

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

void PictureAhead::Want(const QStringList &paths, std::function<QSize(QSize)> shownSize)
{
    Wanted = paths;
    ShownSize = std::move(shownSize);
    std::erase_if(Done, [&](const auto &entry) { return !paths.contains(entry.first); });
    Skipped.clear();
    StartNext();
    if (IsIdle())
        Q_EMIT Idle();
}

void PictureAhead::Keep(const QString &path, PictureWithHalves picture, const FileStamp &stamp)
{
    if (picture.Picture.isNull() || Done.contains(path) || picture.Bytes() > ByteLimit - HeldBytes())
        return;
    Done[path] = Decoded{true, stamp, std::move(picture)};
}

std::optional<PictureWithHalves> PictureAhead::Take(const QString &path, std::optional<FileStamp> *stamp)
{
    Wanted.removeAll(path);
    const auto found = Done.find(path);
    if (found == Done.end())
        return std::nullopt;
    Decoded ready = std::move(found->second);
    Done.erase(found);
    if (!ready.Stamp || ready.Picture.Picture.isNull() || Stamps(path) != ready.Stamp)
        return std::nullopt;
    if (stamp)
        *stamp = ready.Stamp;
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
        bytes += ready.Picture.Bytes();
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
            bytes += ready.Picture.Bytes();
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
        // Room goes by the order wanted: what is held for pictures wanted later gives way.
        const qint64 room = ByteLimit - HeldBytesBefore(path);
        // Begun beside a decode under way only when both are expected to fit, each counted at
        // the largest size seen: the bound holds for what is held, and nearly for what is made.
        if (!Busy.empty() &&
            (LargestDecoded == 0 || room - qint64(Busy.size()) * LargestDecoded < LargestDecoded))
            return;
        // A child as well: one released to deleteLater goes with this object at the latest.
        auto watcher = std::make_unique<QFutureWatcher<Decoded>>(this);
        connect(watcher.get(), &QFutureWatcher<Decoded>::finished, this, [this, path] { Finished(path); });
        watcher->setFuture(
            QtConcurrent::run(&AheadThreads(), DecodeAhead, path, room, Settle, Clock, ShownSize));
        Busy.emplace(path, std::move(watcher));
    }
}

void PictureAhead::Finished(const QString &path)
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
    // Wanted still, and the room still there: the bound may have shrunk while it decoded.
    const qint64 bytes = decoded.Picture.Bytes();
    LargestDecoded = std::max(LargestDecoded, bytes);
    // A file whose header read well but whose pixels did not decode gives nothing to hand out:
    // opening decodes it again and says why it cannot be shown.
    const bool usable = decoded.Fits && !decoded.Picture.Picture.isNull();
    if (usable && Wanted.contains(path) && bytes <= ByteLimit - HeldBytesBefore(path)) {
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
    Q_EMIT Ready(path);
    if (IsIdle())
        Q_EMIT Idle();
}

} // namespace orrelin
