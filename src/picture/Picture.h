// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace orrelin {

// Loads the first frame of a picture file as premultiplied ARGB32, leaving any embedded colour
// profile and orientation alone. Any failure (missing, unreadable, not a picture, too large
// for memory, not a regular file) gives the empty picture: a null QImage of 0 x 0.
[[nodiscard]] QImage LoadPicture(const QString &path);

// LoadPicture of the file path names when its components are matched without regard to case,
// decoded again only when the file has changed since the last call (skin images are read at
// every render).
[[nodiscard]] QImage LoadPictureNoCase(const QString &path);

// The largest picture, in megabytes of decoded pixels, that loading accepts on this machine.
[[nodiscard]] int PictureAllocationLimitMB();

// A new picture of width x height, premultiplied ARGB32 and fully transparent; the empty
// picture when either side is not positive or the pixels cannot be allocated.
[[nodiscard]] QImage NewPicture(int width, int height);

// Turns and mirrors of a picture, numbered as the classic imaging layer numbered them.
enum class RotateFlip {
    Rotate90 = 1,  // a quarter turn clockwise
    Rotate180 = 2, // a half turn
    Rotate270 = 3, // three quarter turns clockwise: a quarter turn to the left
    FlipX = 4,     // mirror left and right
    FlipY = 6      // mirror top and bottom
};

// Turns or mirrors picture in place; the empty picture stays empty.
void RotateFlipPicture(QImage &picture, RotateFlip how);

} // namespace orrelin
