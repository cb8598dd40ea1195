// SPDX-License-Identifier: MIT
#pragma once

#include "picture/Picture.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orrelin {

// A picture decoded on a thread of its own while the program does other work. Where the reader
// can scale while decoding (JPEG) and the upright picture is at least twice the size it is shown
// at both ways, a reduced copy no smaller than that comes first, and the full picture once asked
// for (so that its decode does not slow down the first paint); otherwise the full picture is the
// only decode and serves as both.
class PictureLoad {
public:
    // shownSize gives the size the picture is shown at from its own size; fullReady, when set,
    // is called on the decoding thread once the full picture can be taken without waiting.
    PictureLoad(const QString &path, std::function<QSize(QSize)> shownSize,
                std::function<void()> fullReady = {});
    // Waits for the decode under way, if any: a decode is never left running past its owner.
    ~PictureLoad();
    PictureLoad(const PictureLoad &) = delete;
    PictureLoad &operator=(const PictureLoad &) = delete;

    struct Preview {
        QImage Picture; // as LoadPicture gives it, perhaps reduced
        QSize FullSize; // the picture's own size; 0 x 0 when it cannot be read
        bool Reduced = false;
        PictureFailure Failure = PictureFailure::None; // why Picture is empty, when it is
    };
    // Waits for the first decode.
    [[nodiscard]] Preview First();
    // Lets the full decode after a reduced copy begin; fullReady is called when it is done.
    void Continue();
    // Waits for the full picture, what LoadPicture(path) gives, and hands it over: a second
    // call gives the empty picture.
    [[nodiscard]] QImage Full();

private:
    void Run(const QString &path, const std::function<QSize(QSize)> &shownSize,
             const std::function<void()> &fullReady);

    std::mutex Lock;
    std::condition_variable Changed;
    std::optional<Preview> FirstDecode;
    std::optional<QImage> FullDecode;
    bool Go = false;       // the full decode may begin
    bool Stopping = false; // the owner is going: no decode is begun any more
    std::thread Worker;    // last: starts once everything above is in place
};

// The size a reader that scales while decoding is asked for: the picture halved (rounding up)
// as often as it stays at least fit both ways, at most three times as JPEG's reader scales; the
// full size when not even one halving stays that large.
[[nodiscard]] QSize ReducedDecodeSize(QSize full, QSize fit);

} // namespace orrelin
