// SPDX-License-Identifier: MIT
#include "picture/ColourProfile.h"
#include "picture/PictureReader.h"

#include <QFile>

#include <climits>
#include <png.h>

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
    return facts;
}

RawPicture Decode(const QString &path)
{
    RawPicture raw;
    raw.Failure = PictureFailure::Damaged;
    PngFile png;
    if (!png_image_begin_read_from_file(&png.Image, QFile::encodeName(path).constData()) ||
        png.Image.width > INT_MAX || png.Image.height > INT_MAX)
        return raw;
    QImage picture(int(png.Image.width), int(png.Image.height), QImage::Format_ARGB32);
    if (picture.isNull()) {
        raw.Failure = PictureFailure::TooLarge;
        return raw;
    }
    // libpng takes 16-bit samples for linear light unless told otherwise; Qt and every other
    // viewer read them as sRGB, as the files are meant.
    png.Image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // ARGB32 lies in memory as B, G, R, A on the little-endian machines Qt 6 runs on.
    png.Image.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (!png_image_finish_read(&png.Image, nullptr, picture.bits(), int(picture.bytesPerLine()), nullptr))
        return raw;
    raw.Picture = std::move(picture);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        raw.Icc = EmbeddedIccProfile(file, "png");
    raw.Failure = PictureFailure::None;
    return raw;
}

} // namespace

ForeignReader PngReader()
{
    return {"png", {}, {}, Recognises, Facts, Decode};
}

} // namespace orrelin
