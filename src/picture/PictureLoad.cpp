// SPDX-License-Identifier: MIT
#include "picture/PictureLoad.h"

#include "picture/Picture.h"

#include <QFileInfo>
#include <QImageReader>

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

namespace {

// The reduced copy, or the null picture when the reader cannot make one cheaply.
QImage DecodeReduced(const QString &path, const std::function<QSize(QSize)> &shownSize, QSize &fullSize)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(false);
    fullSize = reader.size();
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
    return picture;
}

} // namespace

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
    QSize fullSize;
    QImage copy = DecodeReduced(path, shownSize, fullSize);
    if (!copy.isNull()) {
        std::unique_lock locker(Lock);
        FirstDecode = Preview{std::move(copy), fullSize, true};
        Changed.notify_all();
        Changed.wait(locker, [&] { return Go || Stopping; });
        if (Stopping)
            return;
    }
    QImage full = LoadPicture(path);
    bool reduced = false;
    {
        std::lock_guard locker(Lock);
        if (!FirstDecode)
            FirstDecode = Preview{full, full.size(), false};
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
