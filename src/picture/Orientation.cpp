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

} // namespace orrelin
