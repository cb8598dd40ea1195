// SPDX-License-Identifier: MIT
#pragma once

#include "picture/FileStamp.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <chrono>

namespace orrelin {

// Decoded pictures kept by the path they were asked for, so that code which reads its images
// from disk at every use pays a file status check instead of a decode. A picture is decoded
// again as soon as its file (or, for a missing file, its folder) shows another stamp; a file
// whose stamp has not settled is read again at every call.
class PictureCache {
public:
    // byteLimit bounds the decoded pixels kept; a file is trusted once unchanged for trustAfter.
    explicit PictureCache(qint64 byteLimit = qint64(64) * 1024 * 1024,
                          std::chrono::nanoseconds trustAfter = SettleTime);

    // LoadPictureNoCase(path), from the cache where the file has not changed.
    [[nodiscard]] QImage Load(const QString &path);

    void Clear();

    // How many decodes the cache has done, for tests and measurements.
    [[nodiscard]] int Decodes() const;

    // The cache that LoadPictureNoCase goes through.
    static PictureCache &Shared();

private:
    struct Entry {
        QString Resolved; // the file read, or for a missing file the folder watched
        FileStamp Seen;
        QImage Picture;
    };

    mutable QMutex Lock;
    QHash<QString, Entry> Entries;
    qint64 Bytes = 0;
    qint64 ByteLimit;
    std::chrono::nanoseconds TrustAfter;
    int DecodeCount = 0;
};

} // namespace orrelin
