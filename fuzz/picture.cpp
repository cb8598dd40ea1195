// SPDX-License-Identifier: MIT
// A picture file: any bytes written under a private folder and loaded through LoadPicture, as
// opening a file does, then turned and mirrored as the toolbar's commands do.
#include "picture/Picture.h"

#include "FuzzSupport.h"

#include <QImageReader>

#include <array>

using namespace orrelin;

namespace {

// Readers are picked by a file's extension first and by its content after; the input's size
// picks the extension, so each format's reader also meets every other format's bytes.
constexpr std::array<const char16_t *, 20> Extensions = {
    u"",     u".png", u".jpg", u".jpeg", u".gif", u".bmp", u".tif", u".tiff", u".webp", u".ico",
    u".cur", u".svg", u".tga", u".icns", u".xpm", u".xbm", u".ppm", u".pgm",  u".mng",  u".wbmp",
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::StartGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::ScratchFolder() + QStringLiteral("/picture") +
                         QString::fromUtf16(Extensions[size % Extensions.size()]);
    fuzz::WriteInput(path, data, size);
    // Pictures of up to PictureAllocationLimitMB of pixels are loaded by design, and filling
    // one would pass the fuzzer's memory limit. Past the program's limit they load too: loading
    // must then refuse them without the memory.
    const QSize declared = QImageReader(path).size();
    const qint64 bytes = qint64(declared.width()) * declared.height() * 4;
    if (declared.isValid() && bytes > (qint64(256) << 20) &&
        bytes <= qint64(PictureAllocationLimitMB()) << 20) {
        QFile::remove(path);
        return 0;
    }
    QImage picture = LoadPicture(path);
    QFile::remove(path);
    if (picture.isNull()) {
        ORRELIN_FUZZ_CHECK(picture.width() == 0 && picture.height() == 0);
        return 0;
    }
    ORRELIN_FUZZ_CHECK(picture.format() == QImage::Format_ARGB32_Premultiplied);
    // Turning a large picture costs time and not coverage: small ones only.
    if (qint64(picture.width()) * picture.height() <= 256 * 256) {
        const QSize size0 = picture.size();
        RotateFlipPicture(picture, RotateFlip::Rotate90);
        ORRELIN_FUZZ_CHECK(picture.size() == size0.transposed());
        RotateFlipPicture(picture, RotateFlip::FlipY);
        RotateFlipPicture(picture, RotateFlip::Rotate270);
        ORRELIN_FUZZ_CHECK(picture.size() == size0);
    }
    return 0;
}
