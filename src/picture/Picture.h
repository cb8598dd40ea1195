// SPDX-License-Identifier: MIT
#pragma once

#include "picture/FileStamp.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orrelin {

// Why a picture file gives no picture.
enum class PictureFailure {
    None,
    Unreadable, // missing, not a regular file, or not a picture any reader here knows
    TooLarge,   // the size it declares is beyond the memory pictures may take
    Damaged,    // its header declares more than its bytes can hold, or its data is broken
};

// The words the user reads after "Cannot open NAME: "; empty for PictureFailure::None.
[[nodiscard]] QString PictureFailureText(PictureFailure failure);

// What a picture file's header tells without a pixel being decoded.
struct PictureFacts {
    QSize StoredSize;    // as the pixels are stored; invalid when the header cannot be read
    QSize UprightSize;   // as the picture is shown, after its orientation
    int Orientation = 1; // the EXIF orientation, 1 to 8; 1 when the file has none
    QByteArray Format;   // the reader's name: "jpeg", "png", "avif", "heif", "jxl" ...
    PictureFailure Failure = PictureFailure::None; // what decoding would refuse before allocating
};

// Reads the header of the picture at path; safe on any thread.
[[nodiscard]] PictureFacts ReadPictureFacts(const QString &path);

// The size the picture at path is shown at, upright; invalid when its header cannot be read.
[[nodiscard]] QSize UprightSize(const QString &path);

// A decoded picture with what became of the decode.
struct DecodedPicture {
    QImage Picture;      // upright, in sRGB, premultiplied ARGB32; the empty picture on failure
    QSize FullSize;      // the picture's own upright size, also when Picture is reduced
    int Orientation = 1; // the EXIF orientation that was applied
    bool Reduced = false;
    PictureFailure Failure = PictureFailure::None;
    PictureFacts Facts;             // as its header told them, when it was read
    std::optional<FileStamp> Stamp; // the file as it was opened; none when it could not be read
    bool Declined = false;          // the plan chose to decode nothing after the header
};

// What a decode does once the header is read: the size to fit (as DecodePicture's fit; invalid
// for the full picture), or none to decode nothing.
using DecodePlan = std::function<std::optional<QSize>(const PictureFacts &facts)>;

// DecodePicture with the fit chosen from the header. The file is stat'ed once and opened once,
// and its header read once, for the whole decode (a format Qt has no reader for opens it again
// through its own library).
[[nodiscard]] DecodedPicture DecodePicture(const QString &path, const DecodePlan &plan);

// Decodes the first frame of the picture at path, turned upright and converted to sRGB from its
// embedded colour profile. With fit valid and a reader that scales while decoding (JPEG), the
// picture comes reduced, halved as often as it stays at least fit both ways. Safe on any thread.
[[nodiscard]] DecodedPicture DecodePicture(const QString &path, QSize fit = {});

// The full picture of DecodePicture: any failure gives the empty picture, a null QImage of 0 x 0.
[[nodiscard]] QImage LoadPicture(const QString &path);

// The file name suffixes of every picture format loading reads, lower case without the dot.
[[nodiscard]] QStringList SupportedPictureSuffixes();

// The mime types of every picture format loading reads.
[[nodiscard]] QStringList SupportedPictureMimeTypes();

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
