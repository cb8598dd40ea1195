// SPDX-License-Identifier: MIT
#include "picture/ColourProfile.h"
#include "picture/Orientation.h"
#include "picture/PictureReader.h"

#include <QFile>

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
    if (!png_image_begin_read_from_file(&png.Image, QFile::encodeName(path).constData()) ||
        png.Image.width > INT_MAX || png.Image.height > INT_MAX) {
        facts.Failure = PictureFailure::Damaged;
        return facts;
    }
    facts.StoredSize = QSize(int(png.Image.width), int(png.Image.height));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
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

// Reads the file's pixels into picture, made here as 16-bit RGBA with the samples as stored.
// Only plain values live in this frame: libpng leaves it by longjmp on any error.
bool ReadRows(QFile &file, QImage &picture, PictureFailure &failure)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // volatile: set after setjmp and read again after the jump back.
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete[] rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &file, ReadFromFile);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_bit_depth(png, info) != 16 || width > INT_MAX || height > INT_MAX)
        png_error(png, "not a 16-bit picture");
    // Samples as stored, widened to RGBA: no gamma here, the colours are converted afterwards
    // as for every other PNG. Adam7 is undone by libpng's full reader: its simplified reader
    // (1.6.39) repeats rows when it narrows interlaced 16-bit samples to 8 bits.
    png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        png_set_swap(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 8)
        png_error(png, "unexpected row size");
    picture = QImage(int(width), int(height), QImage::Format_RGBA64);
    if (picture.isNull()) {
        failure = PictureFailure::TooLarge;
        png_error(png, "out of memory");
    }
    rows = new png_bytep[height];
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = picture.scanLine(int(y));
    png_read_image(png, rows);
    delete[] rows;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

RawPicture Decode(const QString &path)
{
    RawPicture raw;
    raw.Failure = PictureFailure::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return raw;
    QImage picture;
    PictureFailure failure = PictureFailure::Damaged;
    if (!ReadRows(file, picture, failure)) {
        raw.Failure = failure;
        return raw;
    }
    raw.Picture = std::move(picture);
    if (!file.seek(0))
        return raw;
    const PngChunks chunks = ReadPngChunks(file);
    SetPngColour(raw, chunks);
    raw.Orientation = chunks.Orientation;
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
