// SPDX-License-Identifier: MIT
#include "picture/Orientation.h"

#include <QTransform>

namespace orrelin {

QSize OrientedSize(QSize stored, int orientation)
{
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

void OrientUpright(QImage &picture, int orientation)
{
    // Mirrors and the half turn are done in place; a quarter turn needs a new picture, which
    // Qt's rotation copies block by block.
    const auto turned = [&](int degrees) { picture = picture.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2:
        picture.mirror(true, false);
        break;
    case 3:
        picture.mirror(true, true);
        break;
    case 4:
        picture.mirror(false, true);
        break;
    case 5: // transposed: the stored rows are the shown columns
        turned(90);
        picture.mirror(true, false);
        break;
    case 6:
        turned(90);
        break;
    case 7: // transversed
        turned(270);
        picture.mirror(true, false);
        break;
    case 8:
        turned(270);
        break;
    default:
        break;
    }
}

int OrientationOf(QImageIOHandler::Transformations transformation)
{
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

int OrientationOfTurnAndMirror(int quarterTurns, int mirror)
{
    // Anticlockwise turns of 0, 1, 2, 3 quarters are EXIF 1, 8, 3, 6; a mirror after the turn
    // is the orientation of the same turn mirrored.
    static constexpr int turnOnly[] = {1, 8, 3, 6};
    static constexpr int turnThenLeftRight[] = {2, 7, 4, 5};
    static constexpr int turnThenTopBottom[] = {4, 5, 2, 7};
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (mirror == 1)
        return turnThenLeftRight[turns];
    if (mirror == 0)
        return turnThenTopBottom[turns];
    return turnOnly[turns];
}

int ExifOrientation(const QByteArray &exif)
{
    // The TIFF header lies within the first few bytes, after whatever prefix the container adds.
    qsizetype start = -1;
    for (qsizetype i = 0; i + 8 <= exif.size() && i < 32; ++i) {
        const QByteArrayView at(exif.constData() + i, 4);
        if (at == QByteArrayView("II*\0", 4) || at == QByteArrayView("MM\0*", 4)) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return 1;
    const QByteArray tiff = exif.mid(start);
    const bool little = tiff[0] == 'I';
    const auto read = [&](qsizetype at, int bytes) -> qint64 {
        if (at < 0 || at + bytes > tiff.size())
            return -1;
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = quint8(tiff[at + (little ? bytes - 1 - i : i)]);
            value = (value << 8) | byte;
        }
        return value;
    };
    const qint64 directory = read(4, 4);
    const qint64 count = read(directory, 2);
    for (qint64 entry = 0; entry < count; ++entry) {
        const qsizetype at = qsizetype(directory + 2 + entry * 12);
        if (read(at, 2) != 0x0112)
            continue;
        const qint64 value = read(at + 2, 2) == 3 ? read(at + 8, 2) : -1;
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

} // namespace orrelin
