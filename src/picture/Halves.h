// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <vector>

namespace orrelin {

// The picture halved with a 2 x 2 box filter; an odd last row or column is dropped.
[[nodiscard]] QImage HalvePicture(const QImage &picture);

// A decoded picture with its halved copies, made on the decoding thread: a large picture shown
// small is painted from a small copy, and halving it on the GUI thread would delay the paint of
// every step by as long as the copies take.
struct PictureWithHalves {
    QImage Picture;
    std::vector<QImage> Halves; // Picture halved once, twice ..., each at least the shown size

    [[nodiscard]] qint64 Bytes() const;
};

// The copies of picture halved again and again while the next one is still at least shown both
// ways; none for an invalid shown size or a picture shown at half its size or more.
[[nodiscard]] std::vector<QImage> HalvesDownTo(const QImage &picture, QSize shown);

// The bytes a premultiplied ARGB32 picture of size takes with the halves HalvesDownTo makes.
[[nodiscard]] qint64 BytesWithHalves(QSize size, QSize shown);

} // namespace orrelin
