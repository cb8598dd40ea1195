// SPDX-License-Identifier: MIT
#include "picture/PictureLoad.h"

#include "picture/Picture.h"
#include "picture/PictureThreads.h"
#include "platform/Paths.h"

#include <QImageReader>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orrelin {

QSize ReducedDecodeSize(QSize full, QSize fit)
{
    QSize size = full;
    for (int n = 0; n < 3; ++n) {
        const QSize half((size.width() + 1) / 2, (size.height() + 1) / 2);
        if (half.width() < fit.width() || half.height() < fit.height() || half.isEmpty())
            break;
        size = half;
    }
    return size;
}

OpenFailure OpenFailureOf(const QString &path, PictureFailure failure)
{
    switch (failure) {
    case PictureFailure::None:
        return OpenFailure::None;
    case PictureFailure::TooLarge:
        return OpenFailure::TooLarge;
    case PictureFailure::Damaged:
        return OpenFailure::Damaged;
    case PictureFailure::Unreadable:
        break;
    }
    // Told apart here, where the user's next move depends on it.
    const PathKind kind = KindOf(path);
    if (kind == PathKind::Missing)
        return OpenFailure::Missing;
    if (kind != PathKind::File)
        return OpenFailure::NotAFile;
    // Opened for real: the permission bits do not tell the whole story (ACLs, root).
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? OpenFailure::Missing : OpenFailure::PermissionDenied;
    ::close(fd);
    return OpenFailure::NotAPicture;
}

PicturePreview DecodeFirst(const QString &path, const std::function<QSize(QSize)> &shownSize)
{
    // The header gives the upright size, checked against the memory limit, before any pixel is
    // decoded: a few hundred bytes may declare gigabytes.
    QSize shown;
    DecodedPicture decoded = DecodePicture(path, [&](const PictureFacts &facts) {
        shown = facts.UprightSize.isValid() ? shownSize(facts.UprightSize) : QSize();
        return std::optional<QSize>(shown);
    });
    if (decoded.Failure != PictureFailure::None || decoded.Picture.isNull()) {
        const PictureFailure failure =
            decoded.Failure != PictureFailure::None ? decoded.Failure : PictureFailure::Damaged;
        return {QImage(), decoded.Facts.UprightSize, false, OpenFailureOf(path, failure), {}, decoded.Stamp};
    }
    // A reduced copy is about the size shown already.
    std::vector<QImage> halves =
        decoded.Reduced ? std::vector<QImage>() : HalvesDownTo(decoded.Picture, shown);
    return {std::move(decoded.Picture), decoded.FullSize,  decoded.Reduced,
            OpenFailure::None,          std::move(halves), decoded.Stamp};
}

PictureLoad::PictureLoad(const QString &path, std::function<QSize(QSize)> shownSize, QObject *parent)
    : QObject(parent), File(path), ShownSize(std::move(shownSize)), FirstDone(std::make_shared<QSemaphore>())
{
    connect(&FirstWatcher, &QFutureWatcher<PicturePreview>::finished, this, &PictureLoad::FirstDecoded);
    connect(&FullWatcher, &QFutureWatcher<PictureWithHalves>::finished, this, &PictureLoad::FullDecoded);
    // The decode holds nothing of this object: it may outlive it.
    First = QtConcurrent::run(&OpeningThreads(), [path, shownSize = ShownSize, done = FirstDone] {
        PicturePreview preview = DecodeFirst(path, shownSize);
        done->release();
        return preview;
    });
    FirstWatcher.setFuture(First);
}

PictureLoad::~PictureLoad()
{
    // Unwatched first, so no signal reaches a half-destroyed owner.
    FirstWatcher.disconnect();
    FullWatcher.disconnect();
}

bool PictureLoad::FirstReady() const
{
    return First.isFinished();
}

bool PictureLoad::WaitForFirst(std::chrono::milliseconds timeout)
{
    if (!FirstDone->tryAcquire(1, int(timeout.count())))
        return false;
    FirstDone->release();
    // The decode has given its result; only the future's bookkeeping may be left.
    First.waitForFinished();
    return true;
}

PicturePreview PictureLoad::TakeFirst()
{
    if (FirstTaken)
        return {};
    First.waitForFinished();
    FirstTaken = true;
    // Moved out: nothing else may keep a reference, or turning the picture in place copies it.
    PicturePreview preview = First.takeResult();
    Reduced = preview.Reduced;
    return preview;
}

void PictureLoad::Continue()
{
    if (!Reduced || FullBegun)
        return;
    FullBegun = true;
    Full = QtConcurrent::run(&OpeningThreads(), [path = File, shownSize = ShownSize] {
        PictureWithHalves full{LoadPicture(path), {}};
        if (!full.Picture.isNull())
            full.Halves = HalvesDownTo(full.Picture, shownSize(full.Picture.size()));
        return full;
    });
    FullWatcher.setFuture(Full);
}

bool PictureLoad::FullReady() const
{
    return FullBegun && Full.isFinished();
}

PictureWithHalves PictureLoad::TakeFull()
{
    if (!Reduced || FullTaken)
        return {};
    Continue();
    // Qt runs a decode that has not yet begun on the waiting thread rather than queue behind
    // decodes of other files.
    Full.waitForFinished();
    FullTaken = true;
    return Full.takeResult();
}

} // namespace orrelin
