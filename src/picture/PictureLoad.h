// SPDX-License-Identifier: MIT
#pragma once

#include "picture/FileStamp.h"
#include "picture/Halves.h"
#include "picture/Picture.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSemaphore;

namespace orrelin {

// Why a file gave no picture, as the user is told.
enum class OpenFailure {
    None,
    Missing,          // nothing by that name, or it went before it could be read
    NotAFile,         // a folder, fifo or device
    PermissionDenied, // the file may not be read
    NotAPicture,      // no reader knows its contents
    TooLarge,         // its declared size would pass the memory limit
    Damaged           // a reader knows its kind but cannot decode it
};

// What the user is told of a file that decoding refused for failure.
[[nodiscard]] OpenFailure OpenFailureOf(const QString &path, PictureFailure failure);

// The first picture that opening a file shows, and what is known of the file.
struct PicturePreview {
    QImage Picture; // as LoadPicture gives it, perhaps reduced; null on failure
    QSize FullSize; // the picture's own size; the declared size when too large
    bool Reduced = false;
    OpenFailure Failure = OpenFailure::None;
    std::vector<QImage> Halves;     // of Picture, down to the size it is shown at
    std::optional<FileStamp> Stamp; // the file as the decode opened it
};

// The first decode of path: where the reader can scale while decoding (JPEG) and the upright
// picture is at least twice shownSize(its size) both ways, a reduced copy no smaller than that;
// otherwise the full picture. The declared size is checked against the memory limit first.
[[nodiscard]] PicturePreview DecodeFirst(const QString &path, const std::function<QSize(QSize)> &shownSize);

// A picture decoded off the GUI thread while the program does other work: first at the size
// it is shown at where that is cheaper (see DecodeFirst), then in full once asked for, so that
// the full decode does not slow the first paint. Every signal arrives on the owner's thread.
// Destroying a load abandons its decodes: they run to their end on their own and their
// pictures are dropped.
class PictureLoad : public QObject {
    Q_OBJECT

public:
    PictureLoad(const QString &path, std::function<QSize(QSize)> shownSize, QObject *parent = nullptr);
    ~PictureLoad() override;

    [[nodiscard]] const QString &Path() const { return File; }

    // Whether the first decode is done; FirstDecoded tells it once.
    [[nodiscard]] bool FirstReady() const;
    // Waits at most timeout for the first decode; whether it is done. Only for start-up,
    // before any window shows.
    bool WaitForFirst(std::chrono::milliseconds timeout);
    // The first decode's result, handed over: a second call gives a preview without picture.
    // Only once FirstReady.
    [[nodiscard]] PicturePreview TakeFirst();

    // Lets the full decode after a reduced copy begin; FullDecoded tells when it is done.
    void Continue();
    [[nodiscard]] bool FullReady() const;
    // The full picture, what LoadPicture(path) gives, with its halves down to the size it is
    // shown at, handed over; waits for its decode (run on this thread if it has not begun).
    // Only after a reduced first decode was taken.
    [[nodiscard]] PictureWithHalves TakeFull();

Q_SIGNALS:
    void FirstDecoded();
    void FullDecoded();

private:
    QString File;
    std::function<QSize(QSize)> ShownSize;
    std::shared_ptr<QSemaphore> FirstDone;
    QFuture<PicturePreview> First;
    QFutureWatcher<PicturePreview> FirstWatcher;
    bool FirstTaken = false;
    bool Reduced = false;
    bool FullBegun = false;
    bool FullTaken = false;
    QFuture<PictureWithHalves> Full;
    QFutureWatcher<PictureWithHalves> FullWatcher;
};

// The size a reader that scales while decoding is asked for: the picture halved (rounding up)
// as often as it stays at least fit both ways, at most three times as JPEG's reader scales; the
// full size when not even one halving stays that large.
[[nodiscard]] QSize ReducedDecodeSize(QSize full, QSize fit);

} // namespace orrelin
