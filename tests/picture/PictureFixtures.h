// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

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

// What WritePng writes: the picture's layout and the chunks that say how to show it.
struct PngLayout {
    QSize Size{16, 2};
    int Depth = 8; // 8 or 16
    bool Grey = false;
    bool Alpha = false;
    bool Interlaced = false; // Adam7
    double Gamma = 0;        // the gAMA chunk's value; 0 for none
    bool Srgb = false;       // an sRGB chunk
    QByteArray Icc;          // an iCCP chunk's profile; empty for none
    QByteArray Exif;         // an eXIf chunk's TIFF structure; empty for none
    qsizetype Padding = 0;   // the bytes of a private chunk right after the header; 0 for none
};

// A PNG written by libpng; sample(x, y, channel) gives each sample at the layout's depth, the
// channels in the order grey or red, green, blue, then alpha.
[[nodiscard]] QByteArray WritePng(const PngLayout &layout, const std::function<int(int, int, int)> &sample);

// An EXIF block (a TIFF structure, no prefix) whose only tag is the orientation.
[[nodiscard]] QByteArray ExifWithOrientation(int orientation);

// The picture at path as each way of opening it shows it: the first decode, reduced where the
// reader can, the full decode, and a decode ahead of the picture shown.
[[nodiscard]] std::vector<std::pair<const char *, QImage>> DecodedOnEveryPath(const QString &path);

} // namespace orrelin::test
