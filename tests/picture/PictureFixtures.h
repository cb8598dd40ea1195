// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace orrelin::test {

// A picture of four quadrants, red, green, blue and white from top left to bottom right.
[[nodiscard]] QImage Quadrants(QSize size);

// What a camera stores for the upright picture under the EXIF orientation: each stored pixel
// taken from where the orientation says it shows.
[[nodiscard]] QImage StoredFor(const QImage &upright, int orientation);

// A JPEG file of picture with an EXIF block whose only tag is the orientation.
[[nodiscard]] QByteArray JpegWithOrientation(const QImage &picture, int orientation);

// Empty when shown has the quadrants of Quadrants in their places; else what is out of place.
[[nodiscard]] QString QuadrantFault(const QImage &shown);

// The picture encoded in format ("png", "jpg" ...).
[[nodiscard]] QByteArray Encoded(const QImage &picture, const char *format, int quality = 95);

} // namespace orrelin::test
