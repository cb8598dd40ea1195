// SPDX-License-Identifier: MIT
#include "picture/PictureReader.h"
#include "platform/Paths.h"
#include "platform/SharedLibrary.h"

#include <QFile>

#include <climits>
#include <jxl/decode.h>
#include <memory>

namespace orrelin {

namespace {

// The library is opened when a file first looks like JPEG XL, not at every start of the program.
#define ORRELIN_JXL_FUNCTIONS(F)                                                                             \
    F(JxlDecoderCloseInput)                                                                                  \
    F(JxlDecoderCreate)                                                                                      \
    F(JxlDecoderDestroy)                                                                                     \
    F(JxlDecoderGetBasicInfo)                                                                                \
    F(JxlDecoderGetColorAsICCProfile)                                                                        \
    F(JxlDecoderGetICCProfileSize)                                                                           \
    F(JxlDecoderImageOutBufferSize)                                                                          \
    F(JxlDecoderProcessInput)                                                                                \
    F(JxlDecoderSetImageOutBuffer)                                                                           \
    F(JxlDecoderSetInput)                                                                                    \
    F(JxlDecoderSetKeepOrientation)                                                                          \
    F(JxlDecoderSetPreferredColorProfile)                                                                    \
    F(JxlDecoderSubscribeEvents)                                                                             \
    F(JxlSignatureCheck)

struct Jxl {
    static constexpr const char *Soname = ORRELIN_JXL_SONAME;
    ORRELIN_FUNCTION_TABLE(ORRELIN_JXL_FUNCTIONS)
};

struct DecoderDeleter {
    // A decoder exists only where the library was loaded.
    void operator()(JxlDecoder *decoder) const { LibraryFunctions<Jxl>()->JxlDecoderDestroy(decoder); }
};

// A file is read whole into memory first; one of more than this is not taken for a picture.
constexpr qint64 MaxFileBytes = qint64(1) << 30;

QByteArray ReadWhole(const QString &path)
{
    QFile file;
    if (!OpenForReading(file, path) || file.size() > MaxFileBytes)
        return {};
    return file.readAll();
}

bool Recognises(const QByteArray &head)
{
    // A bare codestream, or the container's signature box.
    if (!head.startsWith("\xff\x0a") && !head.startsWith(QByteArray::fromHex("0000000c4a584c200d0a870a")))
        return false;
    const Jxl *jxl = LibraryFunctions<Jxl>();
    if (!jxl)
        return false;
    const JxlSignature signature =
        jxl->JxlSignatureCheck(reinterpret_cast<const uint8_t *>(head.constData()), size_t(head.size()));
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

PictureFacts Facts(const QString &path)
{
    PictureFacts facts;
    facts.Failure = PictureFailure::Damaged;
    // The basic information sits at the start; a few kilobytes hold it in any real file.
    QFile file;
    if (!OpenForReading(file, path))
        return facts;
    const QByteArray head = file.read(qint64(64) * 1024);
    const Jxl *jxl = LibraryFunctions<Jxl>();
    if (!jxl)
        return facts;
    const std::unique_ptr<JxlDecoder, DecoderDeleter> decoder(jxl->JxlDecoderCreate(nullptr));
    if (!decoder || jxl->JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS ||
        jxl->JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t *>(head.constData()),
                                size_t(head.size())) != JXL_DEC_SUCCESS)
        return facts;
    jxl->JxlDecoderCloseInput(decoder.get());
    if (jxl->JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO)
        return facts;
    JxlBasicInfo info{};
    if (jxl->JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS || info.xsize > INT_MAX ||
        info.ysize > INT_MAX)
        return facts;
    facts.StoredSize = QSize(int(info.xsize), int(info.ysize));
    facts.Orientation = int(info.orientation);
    facts.Failure = PictureFailure::None;
    return facts;
}

RawPicture Decode(const QString &path)
{
    RawPicture raw;
    raw.Failure = PictureFailure::Damaged;
    const Jxl *jxl = LibraryFunctions<Jxl>();
    if (!jxl)
        return raw;
    const QByteArray data = ReadWhole(path);
    const std::unique_ptr<JxlDecoder, DecoderDeleter> decoder(jxl->JxlDecoderCreate(nullptr));
    if (data.isEmpty() || !decoder ||
        jxl->JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                          JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        jxl->JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t *>(data.constData()),
                                size_t(data.size())) != JXL_DEC_SUCCESS)
        return raw;
    jxl->JxlDecoderCloseInput(decoder.get());
    // Turning the picture itself, libjxl 0.7 holds the whole frame in floating point first: some
    // 280 MB more for 12 megapixels. The picture comes as stored and is turned like any other.
    jxl->JxlDecoderSetKeepOrientation(decoder.get(), JXL_TRUE);
    // Grey pictures come out as RGB too, so one pixel format serves every file.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    QImage picture;
    for (;;) {
        const JxlDecoderStatus status = jxl->JxlDecoderProcessInput(decoder.get());
        switch (status) {
        case JXL_DEC_BASIC_INFO:
            if (jxl->JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return raw;
            break;
        case JXL_DEC_COLOR_ENCODING: {
            // Where the file leaves the choice to the decoder, it makes sRGB itself.
            JxlColorEncoding srgb{};
            srgb.color_space = info.num_color_channels == 1 ? JXL_COLOR_SPACE_GRAY : JXL_COLOR_SPACE_RGB;
            srgb.white_point = JXL_WHITE_POINT_D65;
            srgb.primaries = JXL_PRIMARIES_SRGB;
            srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
            srgb.rendering_intent = JXL_RENDERING_INTENT_PERCEPTUAL;
            jxl->JxlDecoderSetPreferredColorProfile(decoder.get(), &srgb);
            size_t size = 0;
            if (jxl->JxlDecoderGetICCProfileSize(decoder.get(), nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                                 &size) == JXL_DEC_SUCCESS &&
                size > 0) {
                QByteArray icc(qsizetype(size), Qt::Uninitialized);
                if (jxl->JxlDecoderGetColorAsICCProfile(decoder.get(), nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                                        reinterpret_cast<uint8_t *>(icc.data()),
                                                        size) == JXL_DEC_SUCCESS)
                    raw.Icc = icc;
            }
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            const int width = int(info.xsize);
            const int height = int(info.ysize);
            // Premultiplied alpha comes out as stored; taken for straight, colours would be
            // multiplied by alpha twice.
            const QImage::Format layout = info.alpha_bits == 0       ? QImage::Format_RGBX8888
                                          : info.alpha_premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                                     : QImage::Format_RGBA8888;
            picture = QImage(width, height, layout);
            size_t needed = 0;
            if (picture.isNull() ||
                jxl->JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS ||
                needed != size_t(picture.sizeInBytes()) ||
                jxl->JxlDecoderSetImageOutBuffer(decoder.get(), &format, picture.bits(), needed) !=
                    JXL_DEC_SUCCESS) {
                raw.Failure = picture.isNull() ? PictureFailure::TooLarge : PictureFailure::Damaged;
                return raw;
            }
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            // The first frame is the picture.
            raw.Picture = std::move(picture);
            raw.Orientation = int(info.orientation);
            raw.Failure = PictureFailure::None;
            // sRGB is what the pixels are in whenever Qt would have nothing to convert.
            if (!raw.Icc.isEmpty() && QColorSpace::fromIccProfile(raw.Icc) == QColorSpace(QColorSpace::SRgb))
                raw.Icc.clear();
            return raw;
        default:
            return raw;
        }
    }
}

} // namespace

ForeignReader JxlReader()
{
    return {"jxl", {QStringLiteral("jxl")}, {QStringLiteral("image/jxl")}, Recognises, Facts, Decode};
}

} // namespace orrelin
