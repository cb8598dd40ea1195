// SPDX-License-Identifier: MIT
#include "picture/Orientation.h"
#include "picture/PictureReader.h"
#include "platform/Paths.h"
#include "platform/SharedLibrary.h"

#include <QFile>

#include <avif/avif.h>
#include <memory>

namespace orrelin {

namespace {

// The library is opened when a file first looks like AVIF, not at every start of the program.
#define ORRELIN_AVIF_FUNCTIONS(F)                                                                            \
    F(avifCropRectConvertCleanApertureBox)                                                                   \
    F(avifDecoderCreate)                                                                                     \
    F(avifDecoderDestroy)                                                                                    \
    F(avifDecoderNextImage)                                                                                  \
    F(avifDecoderParse)                                                                                      \
    F(avifDecoderSetIOFile)                                                                                  \
    F(avifImageYUVToRGB)                                                                                     \
    F(avifPeekCompatibleFileType)                                                                            \
    F(avifRGBImageSetDefaults)

struct Avif {
    static constexpr const char *Soname = ORRELIN_AVIF_SONAME;
    ORRELIN_FUNCTION_TABLE(ORRELIN_AVIF_FUNCTIONS)
};

struct DecoderDeleter {
    // A decoder exists only where the library was loaded.
    void operator()(avifDecoder *decoder) const { LibraryFunctions<Avif>()->avifDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<avifDecoder, DecoderDeleter>;

// A decoder that has parsed the file's boxes, or none when the file is not a readable AVIF.
Decoder Parsed(const QString &path)
{
    const Avif *avif = LibraryFunctions<Avif>();
    if (!avif)
        return {};
    Decoder decoder(avif->avifDecoderCreate());
    if (!decoder)
        return {};
    decoder->maxThreads = 2;
    // Loading checks the declared size against its own limit; the library's default is lower.
    decoder->imageSizeLimit = AVIF_DEFAULT_IMAGE_SIZE_LIMIT;
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    if (avif->avifDecoderSetIOFile(decoder.get(), PathBytes(path).constData()) != AVIF_RESULT_OK ||
        avif->avifDecoderParse(decoder.get()) != AVIF_RESULT_OK)
        return {};
    return decoder;
}

int OrientationOfImage(const avifImage &image)
{
    const int turns = (image.transformFlags & AVIF_TRANSFORM_IROT) ? image.irot.angle : 0;
    const int mirror = (image.transformFlags & AVIF_TRANSFORM_IMIR) ? image.imir.mode : -1;
    return OrientationOfTurnAndMirror(turns, mirror);
}

// The clean aperture (clap) the coded picture is cut to before it is turned, as HEIF orders
// them; the whole coded picture when there is none or it is not a rectangle within it.
QRect ShownRect(const Avif &avif, const avifImage &image)
{
    const QRect whole(0, 0, int(image.width), int(image.height));
    if (!(image.transformFlags & AVIF_TRANSFORM_CLAP))
        return whole;
    avifCropRect crop{};
    avifDiagnostics diagnostics{};
    if (!avif.avifCropRectConvertCleanApertureBox(&crop, &image.clap, image.width, image.height,
                                                  image.yuvFormat, &diagnostics))
        return whole;
    const QRect rect(int(crop.x), int(crop.y), int(crop.width), int(crop.height));
    return rect.isValid() && whole.contains(rect) ? rect : whole;
}

bool Recognises(const QByteArray &head)
{
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    // The library takes a file whose ftyp box names one of its brands; other ISO media files
    // (HEIF among them) are turned away before it is opened.
    if (!head.contains("avif") && !head.contains("avis"))
        return false;
    const Avif *avif = LibraryFunctions<Avif>();
    avifROData data{reinterpret_cast<const uint8_t *>(head.constData()), size_t(head.size())};
    return avif && avif->avifPeekCompatibleFileType(&data);
}

PictureFacts Facts(const QString &path)
{
    PictureFacts facts;
    const Decoder decoder = Parsed(path);
    if (!decoder) {
        facts.Failure = PictureFailure::Damaged;
        return facts;
    }
    facts.StoredSize = ShownRect(*LibraryFunctions<Avif>(), *decoder->image).size();
    facts.Orientation = OrientationOfImage(*decoder->image);
    return facts;
}

RawPicture Decode(const QString &path)
{
    RawPicture raw;
    raw.Failure = PictureFailure::Damaged;
    const Avif *avif = LibraryFunctions<Avif>();
    const Decoder decoder = Parsed(path);
    if (!avif || !decoder || avif->avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK)
        return raw;
    avifImage *image = decoder->image;
    const bool alpha = image->alphaPlane != nullptr;
    QImage picture(int(image->width), int(image->height),
                   alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull()) {
        raw.Failure = PictureFailure::TooLarge;
        return raw;
    }
    avifRGBImage rgb;
    avif->avifRGBImageSetDefaults(&rgb, image);
    // ARGB32 lies in memory as B, G, R, A on the little-endian machines Qt 6 runs on.
    rgb.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_ARGB;
    rgb.depth = 8;
    rgb.pixels = picture.bits();
    rgb.rowBytes = uint32_t(picture.bytesPerLine());
    // libavif 0.11 converts no picture coded with a matrix it lacks (BT.2020 constant luminance,
    // say); libheif converts those and cuts and turns the picture itself.
    if (avif->avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK)
        return HeifReader().Decode(path);
    if (const QRect shown = ShownRect(*avif, *image); shown != picture.rect()) {
        picture = picture.copy(shown);
        if (picture.isNull()) {
            raw.Failure = PictureFailure::TooLarge;
            return raw;
        }
    }
    raw.Picture = std::move(picture);
    raw.Orientation = OrientationOfImage(*image);
    if (image->icc.size > 0)
        raw.Icc = QByteArray(reinterpret_cast<const char *>(image->icc.data), qsizetype(image->icc.size));
    else
        raw.Space = SpaceOfCodePoints(image->colorPrimaries, image->transferCharacteristics);
    raw.Failure = PictureFailure::None;
    return raw;
}

} // namespace

ForeignReader AvifReader()
{
    return {"avif", {QStringLiteral("avif")}, {QStringLiteral("image/avif")}, Recognises, Facts, Decode};
}

} // namespace orrelin
