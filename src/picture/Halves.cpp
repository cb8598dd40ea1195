// SPDX-License-Identifier: MIT
#include "picture/Halves.h"

namespace orrelin {

// Makes smaller copies of a picture by halving it repeatedly, and counts the memory they take.
// HalvesDownTo feeds each copy into HalvePicture to get the next, and BytesWithHalves goes through
// the same sizes without touching pixels. Both stop by the same test, HalvedStaysLargeEnough, so
// that the estimate matches the copies made.
QImage HalvePicture(const QImage &picture)
{
    const int width = picture.width() / 2;
    const int height = picture.height() / 2;
    if (width < 1 || height < 1)
        return {};
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage half(width, height, QImage::Format_ARGB32_Premultiplied);
    if (half.isNull())
        return {};
    // Two channels at a time: four 8-bit values summed stay within their 16-bit lane.
    constexpr quint32 Lanes = 0x00FF00FF;
    // Adds 2 to each lane so that the division by 4 rounds to nearest: 1, 2, 2, 2 sum to 7, and (7
    // + 2) >> 2 is 2.
    constexpr quint32 Round = 0x00020002;
    for (int y = 0; y < height; ++y) {
        const auto *upper = reinterpret_cast<const quint32 *>(picture.constScanLine(2 * y));
        const auto *lower = reinterpret_cast<const quint32 *>(picture.constScanLine(2 * y + 1));
        auto *out = reinterpret_cast<quint32 *>(half.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 a = upper[2 * qsizetype(x)];
            const quint32 b = upper[2 * qsizetype(x) + 1];
            const quint32 c = lower[2 * qsizetype(x)];
            const quint32 d = lower[2 * qsizetype(x) + 1];
            const quint32 rb = (a & Lanes) + (b & Lanes) + (c & Lanes) + (d & Lanes) + Round;
            const quint32 ag =
                ((a >> 8) & Lanes) + ((b >> 8) & Lanes) + ((c >> 8) & Lanes) + ((d >> 8) & Lanes) + Round;
            // The shift pushes the low two bits of the upper lane into the top of the lower one;
            // the mask removes them.
            out[x] = ((rb >> 2) & Lanes) | (((ag >> 2) & Lanes) << 8);
        }
    }
    return half;
}

qint64 PictureWithHalves::Bytes() const
{
    qint64 bytes = Picture.sizeInBytes();
    for (const QImage &half : Halves)
        bytes += half.sizeInBytes();
    return bytes;
}

namespace {

// As the panel chooses its copy: halved while the copy stays at least as large as what is
// shown, both ways.
bool HalvedStaysLargeEnough(QSize size, QSize shown)
{
    // An empty shown size must be refused, as a size of 0 x 0 would pass the comparison forever
    // and the loops would not end.
    return shown.isValid() && !shown.isEmpty() && size.width() / 2 >= shown.width() &&
           size.height() / 2 >= shown.height();
}

} // namespace

qint64 BytesWithHalves(QSize size, QSize shown)
{
    // At 4 bytes a pixel, 4000 x 3000 shown at 900 x 700 adds copies of 2000 x 1500 and 1000 x
    // 750: 48, 12 and 3 million bytes, 63 million together.
    qint64 bytes = qint64(size.width()) * size.height() * 4;
    while (HalvedStaysLargeEnough(size, shown)) {
        size = QSize(size.width() / 2, size.height() / 2);
        bytes += qint64(size.width()) * size.height() * 4;
    }
    return bytes;
}

std::vector<QImage> HalvesDownTo(const QImage &picture, QSize shown)
{
    std::vector<QImage> halves;
    const QImage *from = &picture;
    while (HalvedStaysLargeEnough(from->size(), shown)) {
        QImage half = HalvePicture(*from);
        if (half.isNull())
            break;
        halves.push_back(std::move(half));
        // Set again after every push_back, which may move the images and leave the old pointer
        // dangling.
        from = &halves.back();
    }
    return halves;
}

} // namespace orrelin
