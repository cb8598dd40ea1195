// SPDX-License-Identifier: MIT
#pragma once

#include "picture/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace orrelin {

// A turn and mirror of a picture: mirrored left to right first when Mirrored, then turned
// clockwise by Quarters quarter turns (0 to 3). Every way of turning and mirroring is one of
// these eight.
struct PictureTurn {
    bool Mirrored = false;
    int Quarters = 0;
    friend bool operator==(const PictureTurn &, const PictureTurn &) = default;
};

// The turn of a picture first turned by before and then by how.
[[nodiscard]] PictureTurn TurnedFurther(PictureTurn before, RotateFlip how);

// The turn that brings pixels stored under the EXIF orientation upright; 1 or a value outside 1
// to 8 gives none.
[[nodiscard]] PictureTurn TurnOfOrientation(int orientation);

// The turn of before followed by after.
[[nodiscard]] PictureTurn Composed(PictureTurn before, PictureTurn after);

// What became of the shown picture since its file was opened upright.
struct PictureEdits {
    PictureTurn Turn;
    bool Cropped = false;
};

// The formats ("png", "jpeg", "webp" ...) the saving can write, as Qt's writers name them.
[[nodiscard]] QStringList WritableFormats();

// The format a file named path is written in: its suffix's when a writer has it, else none.
[[nodiscard]] std::optional<QByteArray> WritableFormatOf(const QString &path);

// The name proposed for saving the picture opened from source: the same name when its kind can
// be written, else the same name with ".png".
[[nodiscard]] QString ProposedSaveName(const QString &source);

// Sets the EXIF orientation to 1 in every EXIF block (APP1) of a JPEG file before its scan;
// anything the edit cannot read safely is left as it is. Returns whether a tag was changed.
bool ResetJpegOrientation(QByteArray &jpeg);

// The JPEG file jpeg turned by turn without decoding it: the same DCT coefficients moved, every
// marker kept. None when the library is missing, the file is broken, or its size is no whole
// number of blocks along an edge the turn moves (its last blocks would be trimmed).
[[nodiscard]] std::optional<QByteArray> TurnJpegLosslessly(const QByteArray &jpeg, PictureTurn turn);

// The picture encoded in format with the defaults for saving: JPEG and WebP at quality 92 (a
// JPEG's transparency over white), PNG keeping alpha. Empty when the writer fails.
[[nodiscard]] QByteArray EncodePicture(const QImage &picture, const QByteArray &format);

struct SaveRequest {
    QString Source;       // the file the picture was opened from
    QImage Shown;         // the picture as shown, at full resolution: the frame shown of an animation
    PictureEdits Edits;   // how Shown came from the upright picture of Source
    QString Target;       // where to write it, held as PathFromBytes holds names
    QByteArray Format;    // a format of WritableFormats
    bool Replace = false; // the user agreed to replace a file at Target
};

struct SaveResult {
    QString Error;         // empty when saved; else the words for the user
    bool Lossless = false; // the JPEG was turned without decoding it
};

// Writes the shown picture to the target: a JPEG saved as JPEG that was only turned or mirrored
// through TurnJpegLosslessly with its orientation set to 1, anything else through EncodePicture.
// The write is atomic; a file at Target is replaced only when Replace is set. Safe on any thread.
[[nodiscard]] SaveResult SavePicture(const SaveRequest &request);

} // namespace orrelin
