// SPDX-License-Identifier: MIT
#include "picture/PictureLoad.h"

#include "picture/Picture.h"
#include "picture/PictureThreads.h"

#include <QFileInfo>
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

bool DeclaredSizeFits(QSize size)
{
    // Pixels, not bytes: sides of 2^31 - 1 would take the byte count past 64 bits.
    return qint64(size.width()) * size.height() <= qint64(PictureAllocationLimitMB()) * 1024 * 1024 / 4;
}

OpenFailure WhyUnreadable(const QString &path, QSize *declared)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return OpenFailure::Missing;
    if (!info.isFile())
        return OpenFailure::NotAFile;
    // Opened for real: permission bits do not tell the whole story (ACLs, root).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? OpenFailure::PermissionDenied : OpenFailure::Missing;
    ::close(fd);
    QImageReader reader(path);
    if (reader.format().isEmpty())
        return OpenFailure::NotAPicture;
    const QSize size = reader.size();
    if (declared && size.isValid())
        *declared = size;
    if (size.isValid() && !DeclaredSizeFits(size))
        return OpenFailure::TooLarge;
    return OpenFailure::Damaged;
}

namespace {

// The reduced copy, or the null picture when the reader cannot make one cheaply.
QImage DecodeReduced(const QString &path, const std::function<QSize(QSize)> &shownSize, QSize fullSize)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // Only JPEG's reader scales inside its decoder; others would decode in full and shrink.
    if (reader.format() != "jpeg" || !fullSize.isValid())
        return {};
    const QSize reduced = ReducedDecodeSize(fullSize, shownSize(fullSize));
    if (reduced == fullSize)
        return {};
    reader.setScaledSize(reduced);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return {};
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    return picture;
}

PicturePreview Failed(const QString &path)
{
    PicturePreview preview;
    preview.Failure = WhyUnreadable(path, &preview.FullSize);
    return preview;
}

} // namespace

PicturePreview DecodeFirst(const QString &path, const std::function<QSize(QSize)> &shownSize)
{
    if (!QFileInfo(path).isFile())
        return Failed(path);
    // Before a pixel is decoded, reduced or not: a few hundred bytes may declare gigabytes.
    const QSize declared = QImageReader(path).size();
    if (declared.isValid() && !DeclaredSizeFits(declared))
        return Failed(path);
    if (QImage reduced = DecodeReduced(path, shownSize, declared); !reduced.isNull())
        return {std::move(reduced), declared, true, OpenFailure::None};
    QImage full = LoadPicture(path);
    if (full.isNull())
        return Failed(path);
    const QSize size = full.size();
    return {std::move(full), size, false, OpenFailure::None};
}

PictureLoad::PictureLoad(const QString &path, std::function<QSize(QSize)> shownSize, QObject *parent)
    : QObject(parent), File(path), FirstDone(std::make_shared<QSemaphore>())
{
    connect(&FirstWatcher, &QFutureWatcher<PicturePreview>::finished, this, &PictureLoad::FirstDecoded);
    connect(&FullWatcher, &QFutureWatcher<QImage>::finished, this, &PictureLoad::FullDecoded);
    // The decode holds nothing of this object: it may outlive it.
    First = QtConcurrent::run(&OpeningThreads(), [path, shownSize = std::move(shownSize), done = FirstDone] {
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
    Full = QtConcurrent::run(&OpeningThreads(), [path = File] { return LoadPicture(path); });
    FullWatcher.setFuture(Full);
}

bool PictureLoad::FullReady() const
{
    return FullBegun && Full.isFinished();
}

QImage PictureLoad::TakeFull()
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
