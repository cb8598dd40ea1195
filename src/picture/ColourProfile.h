// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QIODevice>
#include <QImage>

#include <array>
#include <optional>
#include <vector>

namespace orrelin {

// What the chunks of a PNG before its pixels say of its colours and its orientation.
struct PngChunks {
    QByteArray Icc;    // the iCCP chunk's profile, inflated; empty when there is none
    bool Srgb = false; // an sRGB chunk
    double Gamma = 0;  // the gAMA chunk's value (0.45455 for the usual 1/2.2); 0 when none or invalid
    std::optional<std::array<double, 8>> Chromaticities; // cHRM: white, red, green, blue, x then y
    int Orientation = 1;                                 // the eXIf chunk's
};

// The chunks of the PNG read from file at its start, up to its first IDAT.
[[nodiscard]] PngChunks ReadPngChunks(QIODevice &file);

// The ICC profile embedded in a JPEG (APP2 segments) or PNG (iCCP chunk) read from file at its
// start; empty when there is none or the format keeps it elsewhere.
[[nodiscard]] QByteArray EmbeddedIccProfile(QIODevice &file, const QByteArray &format);

// Converts picture, in the space that space or else the ICC profile icc describes, to sRGB: with
// Qt's colour transform where Qt understands the space, else through lcms2. Leaves picture alone
// and returns false when neither describes a space that can be converted from. The picture
// comes back premultiplied ARGB32 (or null when memory ran out).
bool ConvertToSrgb(QImage &picture, const QColorSpace &space, const QByteArray &icc);

// Converts picture, whose samples were encoded with the PNG gAMA value gamma for sRGB's primaries,
// to sRGB as browsers show it: each sample v of s bits is light (v / (2^s - 1))^(1 / gamma),
// encoded again with sRGB's curve. 8-bit and 16-bit pictures are mapped from every sample value
// they hold, so a 16-bit picture keeps its precision. The picture comes back premultiplied ARGB32
// (or null when memory ran out).
void ConvertPngGammaToSrgb(QImage &picture, double gamma);

// The 8-bit sRGB value each sample value of bits bits (8 or 16) shows as under the PNG gAMA value
// gamma, as ConvertPngGammaToSrgb shows it; for a gamma of 0, the sample narrowed as it stands.
[[nodiscard]] std::vector<uchar> PngGammaTable(double gamma, int bits);

} // namespace orrelin
