// SPDX-License-Identifier: MIT
#pragma once

#include "picture/FileStamp.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace orrelin {

// Pictures decoded on a thread of their own before they are asked for: the neighbours of the
// shown picture in its folder, so that stepping onto one shows it without waiting for a decode.
// A picture whose file changed after it was decoded is not handed out: it must be read anew.
class PictureAhead {
public:
    // byteLimit bounds the decoded pixels held at once; a file changed less than settle before
    // its decode began is not trusted to be the one decoded.
    explicit PictureAhead(qint64 byteLimit = DefaultByteLimit(),
                          std::chrono::nanoseconds settle = SettleTime);
    // Waits for the decode under way, if any, and frees everything.
    ~PictureAhead();
    PictureAhead(const PictureAhead &) = delete;
    PictureAhead &operator=(const PictureAhead &) = delete;

    // Decodes paths in the order given, as far as the byte bound allows; what was decoded for
    // paths no longer given is freed, and their decodes are not begun.
    void Want(const QStringList &paths);

    // The picture of path decoded ahead, handed over and forgotten; waits when its decode is
    // under way. None when it was not wanted, did not fit the bound, or its file has changed.
    [[nodiscard]] std::optional<QImage> Take(const QString &path);

    // Decodes finished so far, for tests and measurements.
    [[nodiscard]] int Decodes() const;
    // Waits until every wanted picture is decoded or left out.
    void WaitUntilIdle() const;

    // Half of what a single picture may take: room for two or more camera photos.
    [[nodiscard]] static qint64 DefaultByteLimit();

private:
    struct Ready {
        std::optional<FileStamp> Stamp; // none: the file was too fresh to trust
        QImage Picture;
    };

    void Run();
    [[nodiscard]] qint64 HeldBytes() const;

    const qint64 ByteLimit;
    const std::chrono::nanoseconds Settle;
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    QStringList Wanted;
    std::map<QString, Ready> Done;
    std::set<QString> Skipped; // over the bound at the time; tried again at the next Want
    QString Busy;
    bool Stopping = false;
    int DecodeCount = 0;
    std::thread Worker; // last: starts once everything above is in place
};

} // namespace orrelin
