// SPDX-License-Identifier: MIT
#include "picture/Orientation.h"
#include "picture/PictureReader.h"
#include "platform/Paths.h"
#include "platform/SharedLibrary.h"

#include <QFile>

#include <cstring>
#include <libheif/heif.h>
#include <memory>

namespace orrelin {

namespace {

// The library is opened when a file first looks like HEIF, not at every start of the program.
#define ORRELIN_HEIF_FUNCTIONS(F)                                                                            \
    F(heif_context_alloc)                                                                                    \
    F(heif_context_free)                                                                                     \
    F(heif_context_get_primary_image_handle)                                                                 \
    F(heif_context_read_from_file)                                                                           \
    F(heif_decode_image)                                                                                     \
    F(heif_fourcc_to_brand)                                                                                  \
    F(heif_image_get_height)                                                                                 \
    F(heif_image_get_plane_readonly)                                                                         \
    F(heif_image_get_width)                                                                                  \
    F(heif_image_handle_get_color_profile_type)                                                              \
    F(heif_image_handle_get_height)                                                                          \
    F(heif_image_handle_get_list_of_metadata_block_IDs)                                                      \
    F(heif_image_handle_get_metadata)                                                                        \
    F(heif_image_handle_get_metadata_size)                                                                   \
    F(heif_image_handle_get_nclx_color_profile)                                                              \
    F(heif_image_handle_get_raw_color_profile)                                                               \
    F(heif_image_handle_get_raw_color_profile_size)                                                          \
    F(heif_image_handle_get_width)                                                                           \
    F(heif_image_handle_has_alpha_channel)                                                                   \
    F(heif_image_handle_release)                                                                             \
    F(heif_image_release)                                                                                    \
    F(heif_nclx_color_profile_free)                                                                          \
    F(heif_read_main_brand)

struct Heif {
    static constexpr const char *Soname = ORRELIN_HEIF_SONAME;
    ORRELIN_FUNCTION_TABLE(ORRELIN_HEIF_FUNCTIONS)
};

// Contexts, handles and images exist only where the library was loaded.
struct ContextDeleter {
    void operator()(heif_context *context) const { LibraryFunctions<Heif>()->heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle *handle) const
    {
        LibraryFunctions<Heif>()->heif_image_handle_release(handle);
    }
};
struct ImageDeleter {
    void operator()(heif_image *image) const { LibraryFunctions<Heif>()->heif_image_release(image); }
};

// The file's primary picture, opened with its context; none when the file cannot be parsed.
struct Primary {
    std::unique_ptr<heif_context, ContextDeleter> Context;
    std::unique_ptr<heif_image_handle, HandleDeleter> Handle;
};

Primary Open(const QString &path)
{
    const Heif *heif = LibraryFunctions<Heif>();
    if (!heif)
        return {};
    Primary primary;
    primary.Context.reset(heif->heif_context_alloc());
    if (!primary.Context ||
        heif->heif_context_read_from_file(primary.Context.get(), PathBytes(path).constData(), nullptr).code !=
            heif_error_Ok)
        return {};
    heif_image_handle *handle = nullptr;
    if (heif->heif_context_get_primary_image_handle(primary.Context.get(), &handle).code != heif_error_Ok)
        return {};
    primary.Handle.reset(handle);
    return primary;
}

// Whether the file turns or mirrors its picture with irot or imir boxes, which the library
// applies. Both are boxes of nine bytes among the item properties near the file's start.
bool HasTransformBoxes(const QString &path)
{
    QFile file;
    if (!OpenForReading(file, path))
        return false;
    const QByteArray head = file.read(qint64(1024) * 1024);
    return head.contains(QByteArray::fromHex("00000009") + "irot") ||
           head.contains(QByteArray::fromHex("00000009") + "imir");
}

// The EXIF orientation of a file that has no transform boxes: some encoders (heif-enc among
// them) keep a camera's EXIF orientation and store the pixels as the camera did. Where the
// boxes are there, they already say the same and the EXIF orientation is not applied twice.
int OrientationOf(const Heif &heif, const QString &path, heif_image_handle *handle)
{
    heif_item_id id = 0;
    if (heif.heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1)
        return 1;
    const size_t size = heif.heif_image_handle_get_metadata_size(handle, id);
    if (size == 0 || size > size_t(1024) * 1024 || HasTransformBoxes(path))
        return 1;
    QByteArray exif(qsizetype(size), Qt::Uninitialized);
    if (heif.heif_image_handle_get_metadata(handle, id, exif.data()).code != heif_error_Ok)
        return 1;
    return ExifOrientation(exif);
}

bool Recognises(const QByteArray &head)
{
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    // AVIF is HEIF too, but has a reader of its own that comes first. The main brand is looked at
    // before the library is opened, so that other ISO media files never load it.
    const QByteArray mainBrand = head.mid(8, 4);
    for (const char *name : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"}) {
        if (mainBrand != name)
            continue;
        const Heif *heif = LibraryFunctions<Heif>();
        return heif && heif->heif_read_main_brand(reinterpret_cast<const uint8_t *>(head.constData()),
                                                  int(head.size())) == heif->heif_fourcc_to_brand(name);
    }
    return false;
}

PictureFacts Facts(const QString &path)
{
    PictureFacts facts;
    const Heif *heif = LibraryFunctions<Heif>();
    const Primary primary = Open(path);
    if (!heif || !primary.Handle) {
        facts.Failure = PictureFailure::Damaged;
        return facts;
    }
    // The library turns and mirrors as the file's irot and imir say; its size is the upright one.
    facts.StoredSize = QSize(heif->heif_image_handle_get_width(primary.Handle.get()),
                             heif->heif_image_handle_get_height(primary.Handle.get()));
    facts.Orientation = OrientationOf(*heif, path, primary.Handle.get());
    return facts;
}

RawPicture Decode(const QString &path)
{
    RawPicture raw;
    raw.Failure = PictureFailure::Damaged;
    const Heif *heif = LibraryFunctions<Heif>();
    const Primary primary = Open(path);
    if (!heif || !primary.Handle)
        return raw;
    heif_image_handle *handle = primary.Handle.get();
    const bool alpha = heif->heif_image_handle_has_alpha_channel(handle);
    heif_image *decoded = nullptr;
    if (heif->heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok)
        return raw;
    const std::unique_ptr<heif_image, ImageDeleter> image(decoded);
    int stride = 0;
    const uint8_t *pixels =
        heif->heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif->heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif->heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return raw;
    QImage picture(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (picture.isNull()) {
        raw.Failure = PictureFailure::TooLarge;
        return raw;
    }
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), pixels + qsizetype(y) * stride, rowBytes);
    raw.Picture = std::move(picture);
    raw.Orientation = OrientationOf(*heif, path, handle);

    switch (heif->heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(heif->heif_image_handle_get_raw_color_profile_size(handle)),
                       Qt::Uninitialized);
        if (!icc.isEmpty() &&
            heif->heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            raw.Icc = icc;
        break;
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx *nclx = nullptr;
        if (heif->heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok && nclx) {
            raw.Space = SpaceOfCodePoints(nclx->color_primaries, nclx->transfer_characteristics);
            heif->heif_nclx_color_profile_free(nclx);
        }
        break;
    }
    default:
        break;
    }
    raw.Failure = PictureFailure::None;
    return raw;
}

} // namespace

ForeignReader HeifReader()
{
    return {"heif",
            {QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif")},
            {QStringLiteral("image/heic"), QStringLiteral("image/heif")},
            Recognises,
            Facts,
            Decode};
}

} // namespace orrelin
