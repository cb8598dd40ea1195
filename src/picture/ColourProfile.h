// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QIODevice>
#include <QImage>

namespace orrelin {

// The ICC profile embedded in a JPEG (APP2 segments) or PNG (iCCP chunk) read from file at its
// start; empty when there is none or the format keeps it elsewhere.
[[nodiscard]] QByteArray EmbeddedIccProfile(QIODevice &file, const QByteArray &format);

// Converts picture, in the space that space or else the ICC profile icc describes, to sRGB: with
// Qt's colour transform where Qt understands the space, else through lcms2. Leaves picture alone
// and returns false when neither describes a space that can be converted from. The picture
// comes back premultiplied ARGB32 (or null when memory ran out).
bool ConvertToSrgb(QImage &picture, const QColorSpace &space, const QByteArray &icc);

} // namespace orrelin
