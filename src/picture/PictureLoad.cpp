// SPDX-License-Identifier: MIT
#include "picture/PictureLoad.h"

#include "picture/Picture.h"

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

PictureLoad::PictureLoad(const QString &path, std::function<QSize(QSize)> shownSize,
                         std::function<void()> fullReady)
    : Worker([this, path, shownSize = std::move(shownSize), fullReady = std::move(fullReady)] {
          Run(path, shownSize, fullReady);
      })
{}

PictureLoad::~PictureLoad()
{
    {
        std::lock_guard locker(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Worker.join();
}

void PictureLoad::Continue()
{
    {
        std::lock_guard locker(Lock);
        Go = true;
    }
    Changed.notify_all();
}

void PictureLoad::Run(const QString &path, const std::function<QSize(QSize)> &shownSize,
                      const std::function<void()> &fullReady)
{
    // The header gives the upright size before anything is decoded, so the reduced copy is
    // asked for at the size the picture is shown at upright.
    const PictureFacts facts = ReadPictureFacts(path);
    DecodedPicture first;
    if (facts.Failure != PictureFailure::None)
        first.Failure = facts.Failure;
    else if (facts.UprightSize.isValid())
        first = DecodePicture(path, shownSize(facts.UprightSize));
    else
        first = DecodePicture(path);
    if (first.Reduced) {
        std::unique_lock locker(Lock);
        FirstDecode = Preview{std::move(first.Picture), first.FullSize, true, PictureFailure::None};
        Changed.notify_all();
        Changed.wait(locker, [&] { return Go || Stopping; });
        if (Stopping)
            return;
        first = DecodePicture(path);
    }
    const PictureFailure failure = first.Failure;
    QImage full = std::move(first.Picture);
    bool reduced = false;
    {
        std::lock_guard locker(Lock);
        if (!FirstDecode)
            FirstDecode = Preview{full, full.size(), false, failure};
        reduced = FirstDecode->Reduced;
        FullDecode = std::move(full);
        Changed.notify_all();
    }
    // Only a reduced copy leaves the full picture to be fetched.
    if (fullReady && reduced)
        fullReady();
}

PictureLoad::Preview PictureLoad::First()
{
    std::unique_lock locker(Lock);
    Changed.wait(locker, [&] { return FirstDecode.has_value(); });
    return *FirstDecode;
}

QImage PictureLoad::Full()
{
    Continue();
    std::unique_lock locker(Lock);
    Changed.wait(locker, [&] { return FullDecode.has_value(); });
    // Nothing else may keep a reference: turning the shown picture in place would copy it.
    FirstDecode->Picture = QImage();
    return std::exchange(*FullDecode, QImage());
}

} // namespace orrelin
