// SPDX-License-Identifier: MIT
#include "Photo.h"

namespace orrelin::bench {

namespace {

QImage Draw(QSize size, bool alpha, bool marker, QRgb colour)
{
    QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    quint32 noise = 12345;
    // A side of 800 puts the block at 300 to 499; a side under 4 pixels leaves it empty, so no
    // marker is drawn.
    const QRect middle(size.width() * 3 / 8, size.height() * 3 / 8, size.width() / 4, size.height() / 4);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Stepped before the block test, so the grain around the block is the same with or
            // without a marker.
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28);
            if (marker && middle.contains(x, y)) {
                line[x] = colour;
                continue;
            }
            // Runs from 160 at the left to at most 254, never opaque.
            const int a = alpha ? 160 + (x * 95 / size.width()) : 255;
            // Grain can lift red and green past 255, so they wrap; blue peaks at 127 + 15 = 142.
            line[x] = qRgba((x * 255 / size.width() + grain) & 0xFF, (y * 255 / size.height() + grain) & 0xFF,
                            ((x ^ y) >> 3 & 0x7F) + grain, a);
        }
    }
    return picture;
}

} // namespace

QImage Photo(QSize size, bool alpha, bool marker)
{
    return Draw(size, alpha, marker, qRgb(255, 0, 255));
}

QImage Photo(QSize size, QRgb marker)
{
    return Draw(size, false, true, marker);
}

} // namespace orrelin::bench
