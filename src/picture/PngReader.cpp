// SPDX-License-Identifier: MIT
#include "picture/ColourProfile.h"
#include "picture/Orientation.h"
#include "picture/PictureReader.h"
#include "platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <png.h>
#include <vector>

namespace orrelin {

namespace {

// Qt 6.4's PNG reader gives 16-bit grey and RGB pictures with a transparent colour (tRNS)
// striped colours and alpha. libpng reads every 16-bit PNG without an alpha channel here: the
// chunk may come anywhere before the pixels, and those pictures are rare enough for one path.
bool Recognises(const QByteArray &head)
{
    if (head.size() < 26 || !head.startsWith(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")))
        return false;
    const int depth = quint8(head[24]);
    const int colourType = quint8(head[25]);
    return depth == 16 && (colourType == 0 || colourType == 2);
}

// A png_image freed on every way out.
struct PngFile {
    png_image Image{};
    PngFile() { Image.version = PNG_IMAGE_VERSION; }
    ~PngFile() { png_image_free(&Image); }
    PngFile(const PngFile &) = delete;
    PngFile &operator=(const PngFile &) = delete;
};

PictureFacts Facts(const QString &path)
{
    PictureFacts facts;
    PngFile png;
    if (!png_image_begin_read_from_file(&png.Image, PathBytes(path).constData()) ||
        png.Image.width > INT_MAX || png.Image.height > INT_MAX) {
        facts.Failure = PictureFailure::Damaged;
        return facts;
    }
    facts.StoredSize = QSize(int(png.Image.width), int(png.Image.height));
    QFile file;
    if (OpenForReading(file, path))
        facts.Orientation = ReadPngChunks(file).Orientation;
    return facts;
}

void ReadFromFile(png_structp png, png_bytep data, size_t length)
{
    auto *file = static_cast<QFile *>(png_get_io_ptr(png));
    if (file->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends early");
}

void Warned(png_structp, png_const_charp) {}

// libpng's structs for reading one file, freed on every way out.
struct PngReading {
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warned);
    png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
    PngReading() = default;
    ~PngReading() { png_destroy_read_struct(&Png, &Info, nullptr); }
    PngReading(const PngReading &) = delete;
    PngReading &operator=(const PngReading &) = delete;
};

// The functions that call libpng hold only plain values: libpng leaves them by longjmp on an error.

// Reads the header and asks for the samples as stored, widened to 16-bit RGBA in the machine's
// byte order: no gamma here. Adam7 is undone by libpng's full reader: its simplified reader
// (1.6.39) repeats the early passes' rows when it narrows interlaced 16-bit samples to 8 bits.
bool ReadHeader(PngReading &reading, QFile &file, png_uint_32 &width, png_uint_32 &height, bool &interlaced)
{
    png_structp png = reading.Png;
    png_infop info = reading.Info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &file, ReadFromFile);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (png_get_bit_depth(png, info) != 16 || width > INT_MAX || height > INT_MAX)
        return false;
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        png_set_swap(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(width) * 8;
}

bool ReadRow(PngReading &reading, uchar *row)
{
    if (setjmp(png_jmpbuf(reading.Png)))
        return false;
    png_read_row(reading.Png, row, nullptr);
    return true;
}

bool ReadImage(PngReading &reading, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(reading.Png)))
        return false;
    png_read_image(reading.Png, rows);
    return true;
}

// One row of 16-bit RGBA samples shown as ARGB32 through table, the 8-bit value of every sample.
void Narrow(const uchar *from, QImage &picture, int y, const std::vector<uchar> &table)
{
    const auto *samples = reinterpret_cast<const QRgba64 *>(from);
    auto *to = reinterpret_cast<QRgb *>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
        to[x] = qRgba(table[samples[x].red()], table[samples[x].green()], table[samples[x].blue()],
                      samples[x].alpha8());
}

RawPicture Decode(const QString &path)
{
    RawPicture raw;
    raw.Failure = PictureFailure::Damaged;
    QFile file;
    if (!OpenForReading(file, path))
        return raw;
    const PngChunks chunks = ReadPngChunks(file);
    if (!file.seek(0))
        return raw;
    SetPngColour(raw, chunks);
    raw.Orientation = chunks.Orientation;
    // The gamma is applied to the 16-bit samples here, as they are narrowed row by row, so that
    // the whole picture is never held at 16 bits; a profile is converted from afterwards.
    const std::vector<uchar> table = PngGammaTable(raw.PngGamma, 16);
    raw.PngGamma = 0;
    PngReading reading;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    if (!reading.Info || !ReadHeader(reading, file, width, height, interlaced))
        return raw;
    QImage picture(int(width), int(height), QImage::Format_ARGB32);
    // Adam7 fills every row in passes: the 16-bit picture is held whole meanwhile, three times
    // the memory of the picture shown.
    const bool fits =
        !interlaced ||
        FitsAllocationLimit(QSize(int(width), int(std::min<qint64>(qint64(height) * 3, INT_MAX))));
    QImage samples(int(width), interlaced ? int(height) : 1, QImage::Format_RGBA64);
    if (picture.isNull() || !fits || samples.isNull()) {
        raw.Failure = PictureFailure::TooLarge;
        return raw;
    }
    if (interlaced) {
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = samples.scanLine(int(y));
        if (!ReadImage(reading, rows.data()))
            return raw;
        for (int y = 0; y < picture.height(); ++y)
            Narrow(samples.constScanLine(y), picture, y, table);
    } else {
        for (int y = 0; y < picture.height(); ++y) {
            if (!ReadRow(reading, samples.scanLine(0)))
                return raw;
            Narrow(samples.constScanLine(0), picture, y, table);
        }
    }
    raw.Picture = std::move(picture);
    raw.Failure = PictureFailure::None;
    return raw;
}

} // namespace

void SetPngColour(RawPicture &raw, const PngChunks &chunks)
{
    raw.Space = QColorSpace();
    raw.Icc.clear();
    raw.PngGamma = 0;
    if (!chunks.Icc.isEmpty()) {
        // Qt keeps a profile it cannot parse in an invalid space; lcms2 may still convert from it.
        const QColorSpace space = QColorSpace::fromIccProfile(chunks.Icc);
        if (space.isValid())
            raw.Space = space;
        else
            raw.Icc = chunks.Icc;
        return;
    }
    if (chunks.Srgb || chunks.Gamma <= 0)
        return;
    if (chunks.Chromaticities) {
        const std::array<double, 8> &c = *chunks.Chromaticities;
        raw.Space =
            QColorSpace(QPointF(c[0], c[1]), QPointF(c[2], c[3]), QPointF(c[4], c[5]), QPointF(c[6], c[7]),
                        QColorSpace::TransferFunction::Gamma, float(1 / chunks.Gamma));
        if (raw.Space.isValid())
            return;
    }
    raw.PngGamma = chunks.Gamma;
}

ForeignReader PngReader()
{
    return {"png", {}, {}, Recognises, Facts, Decode};
}

} // namespace orrelin
