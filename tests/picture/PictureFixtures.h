// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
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

// A 16-bit PNG of width x height, grey or RGB without alpha, whose left half is the colour the
// tRNS chunk makes transparent and whose right half is colour (8-bit values, widened).
[[nodiscard]] QByteArray Png16WithTransparentColour(bool grey, QColor colour, QSize size = {8, 4});

} // namespace orrelin::test
