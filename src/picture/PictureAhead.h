// SPDX-License-Identifier: MIT
#pragma once

#include "picture/FileStamp.h"
#include "picture/Halves.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace orrelin {

// Pictures decoded off the GUI thread before they are asked for: the neighbours of the shown
// picture in its folder, so that stepping onto one shows it without waiting for a decode.
// A picture whose file changed after it was decoded is not handed out: it must be read anew.
// All bookkeeping happens on the owner's thread; a decode holds nothing of this object, so
// one that is no longer wanted is abandoned, not waited for.
class PictureAhead : public QObject {
    Q_OBJECT

public:
    // byteLimit bounds the decoded pixels held at once; a file changed less than settle before
    // its decode began, by clock, is not trusted to be the one decoded.
    explicit PictureAhead(qint64 byteLimit = DefaultByteLimit(), std::chrono::nanoseconds settle = SettleTime,
                          WallClock clock = SystemWallClock, QObject *parent = nullptr);
    ~PictureAhead() override;

    // Decodes paths in the order given, as far as the byte bound allows; what was decoded for
    // paths no longer given is freed, and their decodes are not begun. With shownSize, each
    // picture comes with its halves down to shownSize(its size).
    void Want(const QStringList &paths, std::function<QSize(QSize)> shownSize = {});

    // A picture decoded before from path, whose file had stamp when its decode began, held as if
    // decoded ahead: the picture just left, which a step back shows again without a decode. Held
    // only while there is room; the next Want keeps it only when it names path.
    void Keep(const QString &path, PictureWithHalves picture, const FileStamp &stamp);
    // The picture of path decoded ahead, handed over and forgotten; never waits. None when it
    // was not wanted, is not decoded yet, did not fit the bound, or its file has changed. The
    // stamp its file was found with goes to stamp when given.
    [[nodiscard]] std::optional<PictureWithHalves> Take(const QString &path,
                                                        std::optional<FileStamp> *stamp = nullptr);

    // Whether path is wanted and its decode under way: Ready tells when it ends.
    [[nodiscard]] bool Decoding(const QString &path) const
    {
        return Busy.contains(path) && Wanted.contains(path);
    }

    // Decodes finished so far, for tests and measurements.
    [[nodiscard]] int Decodes() const { return DecodeCount; }
    // Whether every wanted picture is decoded or left out; Idle tells when it becomes so.
    [[nodiscard]] bool IsIdle() const;

    // How Take reads a file's stamp to see whether it changed since its decode.
    StampReader Stamps = [](const QString &path) { return FileStamp::Of(path); };

    // Half of what a single picture may take: room for two or more camera photos.
    [[nodiscard]] static qint64 DefaultByteLimit();

    struct Decoded {
        bool Fits = false;              // the declared size fitted the room left
        std::optional<FileStamp> Stamp; // none: the file was too fresh to trust
        PictureWithHalves Picture;
    };

Q_SIGNALS:
    void Idle();
    // A decode of path has ended; Take tells whether it gave a picture.
    void Ready(const QString &path);

private:
    void StartNext();
    void Finished(const QString &path);
    [[nodiscard]] qint64 HeldBytes() const;
    // What is held for pictures wanted before path, or kept and not wanted yet.
    [[nodiscard]] qint64 HeldBytesBefore(const QString &path) const;

    const qint64 ByteLimit;
    const std::chrono::nanoseconds Settle;
    const WallClock Clock;
    QStringList Wanted;
    std::function<QSize(QSize)> ShownSize;
    std::map<QString, Decoded> Done;
    std::set<QString> Skipped; // over the bound at the time; tried again at the next Want
    // Decodes under way, as many at once as the ahead threads run: a user stepping quickly
    // through large pictures outruns one processor.
    std::map<QString, std::unique_ptr<QFutureWatcher<Decoded>>> Busy;
    // The bytes of the largest picture decoded so far: what a decode under way is counted to
    // take while the next one is begun beside it. None known, decodes run one at a time.
    qint64 LargestDecoded = 0;
    int DecodeCount = 0;
};

} // namespace orrelin
