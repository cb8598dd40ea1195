// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

namespace orrelin {

// The size a picture stored at stored shows at once turned by its EXIF orientation.
[[nodiscard]] QSize OrientedSize(QSize stored, int orientation);

// Turns a picture stored with the EXIF orientation upright; 1 or a value outside 1 to 8 leaves it.
void OrientUpright(QImage &picture, int orientation);

// The EXIF orientation of Qt's reader's transformation.
[[nodiscard]] int OrientationOf(QImageIOHandler::Transformations transformation);

// The EXIF orientation of an image turned anticlockwise by quarterTurns quarter turns and then
// mirrored (mirror 0: top and bottom exchanged, 1: left and right, -1: none), as HEIF's irot and
// imir say.
[[nodiscard]] int OrientationOfTurnAndMirror(int quarterTurns, int mirror);

// The orientation tag of the first directory of an EXIF block (a TIFF structure, perhaps after a
// prefix such as "Exif\0\0"); 1 when there is none or the block is broken.
[[nodiscard]] int ExifOrientation(const QByteArray &exif);

} // namespace orrelin
