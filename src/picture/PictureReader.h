// SPDX-License-Identifier: MIT
#pragma once

#include "picture/ColourProfile.h"
#include "picture/Picture.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QFile;

namespace orrelin {

// What a reader hands to loading: pixels in the reader's own format, not yet upright unless
// Orientation is 1, with the colour space they are in when the file says so.
struct RawPicture {
    QImage Picture;
    int Orientation = 1; // EXIF orientation still to apply
    QColorSpace Space;   // the space Qt understood, or invalid
    QByteArray Icc;      // the embedded profile when Space is invalid; empty when there is none
    double PngGamma = 0; // a PNG's gAMA value to convert from, for sRGB's primaries; 0 for none
    PictureFailure Failure = PictureFailure::None;
};

// A reader of a format Qt 6.4 has no plugin for, or reads wrong, through the format's own library.
struct ForeignReader {
    QByteArray Format;
    QStringList Suffixes;
    QStringList MimeTypes;
    // Whether the file beginning with head is of this format.
    bool (*Recognises)(const QByteArray &head);
    // Reads the header only: StoredSize and Orientation.
    PictureFacts (*Facts)(const QString &path);
    // Decodes the first picture; the header was checked against the memory limit just before.
    RawPicture (*Decode)(const QString &path);
    // Whether the file this reader recognises by its head is one it reads, where the head alone
    // cannot tell; file is left at its start. None: every file it recognises.
    bool (*Takes)(QIODevice &file) = nullptr;
};

[[nodiscard]] ForeignReader AvifReader();
[[nodiscard]] ForeignReader HeifReader();
[[nodiscard]] ForeignReader JxlReader();
// 16-bit PNGs without an alpha channel, which Qt 6.4 reads wrong when they have a tRNS chunk.
[[nodiscard]] ForeignReader PngReader();
// Grey + alpha TIFFs, whose alpha Qt 6.4 drops.
[[nodiscard]] ForeignReader TiffReader();

// Sets raw's colours from a PNG's chunks as browsers take them: the iCCP profile first, then
// the sRGB chunk (nothing to convert), then gAMA with cHRM's primaries or else sRGB's; a file
// with none of them is taken for sRGB. Every reader of PNGs takes them so, at every depth.
void SetPngColour(RawPicture &raw, const PngChunks &chunks);

// The first bytes of the file at path, enough for every signature the readers look for; empty
// when it cannot be read.
[[nodiscard]] QByteArray FileHead(const QString &path);

// "png" or "bmp" for a file whose head carries the signature of a kind Qt reads itself, else empty.
[[nodiscard]] QByteArray BuiltInFormat(QByteArrayView head);

// Points reader at path, opened into file, which must outlive the reading. A kind Qt reads itself is named to
// the reader: unnamed, the reader first asks every image plugin whether it claims the kind, which loads them
// all (a dozen libraries, milliseconds, behind a lock that every other reader in the program waits for).
void OpenQtReader(QImageReader &reader, QFile &file, const QString &path, QByteArrayView head);

// Whether a premultiplied ARGB32 picture of size stays within the allocation limit.
[[nodiscard]] bool FitsAllocationLimit(QSize size);

// The colour space of primaries and transfer given by their ITU-T H.273 code points (as AVIF
// and HEIF declare them), or an invalid space for sRGB's own and for what Qt cannot express.
[[nodiscard]] QColorSpace SpaceOfCodePoints(int primaries, int transfer);

} // namespace orrelin
