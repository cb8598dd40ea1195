// SPDX-License-Identifier: MIT
#include "picture/PictureReader.h"
#include "platform/Paths.h"
#include "platform/SharedLibrary.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <climits>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace orrelin {

namespace {

// Qt 6.4's TIFF reader drops the alpha sample of grey + alpha pictures and shows them opaque.
// Those alone are read through libtiff, opened when a file first needs it; Qt reads every
// other TIFF as before.
#define ORRELIN_TIFF_FUNCTIONS(F)                                                                            \
    F(TIFFClose)                                                                                             \
    F(TIFFGetField)                                                                                          \
    F(TIFFGetFieldDefaulted)                                                                                 \
    F(TIFFOpen)                                                                                              \
    F(TIFFReadScanline)                                                                                      \
    F(TIFFScanlineSize64)

struct Tiff {
    static constexpr const char *Soname = ORRELIN_TIFF_SONAME;
    ORRELIN_FUNCTION_TABLE(ORRELIN_TIFF_FUNCTIONS)
};

struct TiffCloser {
    // A file is open only where the library was loaded.
    void operator()(TIFF *tiff) const { LibraryFunctions<Tiff>()->TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

bool Recognises(const QByteArray &head)
{
    return head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4));
}

// Whether the first directory of the classic TIFF file describes grey + alpha in strips of
// 8 or 16 bits, its samples interleaved: what Qt 6.4 reads without alpha and this reader reads.
// Leaves the file at its start.
bool Takes(QIODevice &file)
{
    const QByteArray header = file.read(8);
    const bool little = header.startsWith("II");
    const auto value = [little](const QByteArray &bytes, qsizetype at, int size) -> quint32 {
        quint32 result = 0;
        for (int i = 0; i < size; ++i)
            result = (result << 8) | quint8(bytes[at + (little ? size - 1 - i : i)]);
        return result;
    };
    bool taken = false;
    if (header.size() == 8 && file.seek(value(header, 4, 4))) {
        const QByteArray count = file.read(2);
        const int entries = count.size() == 2 ? int(value(count, 0, 2)) : 0;
        const QByteArray directory = file.read(qint64(entries) * 12);
        int samples = 1;
        int photometric = -1;
        int bits = 1;
        int planar = 1;
        bool tiled = false;
        bool extra = false;
        for (qsizetype at = 0; at + 12 <= directory.size(); at += 12) {
            const quint32 tag = value(directory, at, 2);
            const quint32 type = value(directory, at + 2, 2);
            const quint32 items = value(directory, at + 4, 4);
            // Short values lie in the first two bytes of the value field; several of them elsewhere.
            const int first = type == 3 ? int(value(directory, at + 8, 2)) : int(value(directory, at + 8, 4));
            switch (tag) {
            case 258:
                bits = items <= 2 ? first : 0; // a count beyond two lies elsewhere: not grey + alpha
                break;
            case 262:
                photometric = first;
                break;
            case 277:
                samples = first;
                break;
            case 284:
                planar = first;
                break;
            case 322:
                tiled = true;
                break;
            case 338:
                extra = items == 1 && (first == 1 || first == 2);
                break;
            default:
                break;
            }
        }
        taken = samples == 2 && extra && (photometric == 0 || photometric == 1) &&
                (bits == 8 || bits == 16) && planar == 1 && !tiled;
    }
    return file.seek(0) && taken && LibraryFunctions<Tiff>();
}

TiffFile Open(const Tiff &tiff, const QString &path)
{
    return TiffFile(tiff.TIFFOpen(PathBytes(path).constData(), "r"));
}

int OrientationOf(const Tiff &tiff, TIFF *file)
{
    uint16_t orientation = ORIENTATION_TOPLEFT;
    tiff.TIFFGetFieldDefaulted(file, TIFFTAG_ORIENTATION, &orientation);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

PictureFacts Facts(const QString &path)
{
    PictureFacts facts;
    facts.Failure = PictureFailure::Damaged;
    const Tiff *tiff = LibraryFunctions<Tiff>();
    const TiffFile file = tiff ? Open(*tiff, path) : TiffFile();
    uint32_t width = 0;
    uint32_t height = 0;
    if (!file || !tiff->TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !tiff->TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0 ||
        width > INT_MAX || height > INT_MAX)
        return facts;
    facts.StoredSize = QSize(int(width), int(height));
    facts.Orientation = OrientationOf(*tiff, file.get());
    facts.Failure = PictureFailure::None;
    return facts;
}

RawPicture Decode(const QString &path)
{
    RawPicture raw;
    raw.Failure = PictureFailure::Damaged;
    const Tiff *tiff = LibraryFunctions<Tiff>();
    const TiffFile file = tiff ? Open(*tiff, path) : TiffFile();
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t photometric = 0;
    uint16_t extraCount = 0;
    uint16_t *extra = nullptr;
    if (!file || !tiff->TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !tiff->TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height) ||
        !tiff->TIFFGetFieldDefaulted(file.get(), TIFFTAG_BITSPERSAMPLE, &bits) ||
        !tiff->TIFFGetFieldDefaulted(file.get(), TIFFTAG_SAMPLESPERPIXEL, &samples) ||
        !tiff->TIFFGetField(file.get(), TIFFTAG_PHOTOMETRIC, &photometric) ||
        !tiff->TIFFGetFieldDefaulted(file.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extra) || width == 0 ||
        height == 0 || width > INT_MAX || height > INT_MAX || samples != 2 || (bits != 8 && bits != 16) ||
        extraCount != 1 || !extra)
        return raw;
    const qint64 lineBytes = qint64(width) * 2 * (bits / 8);
    if (tiff->TIFFScanlineSize64(file.get()) != uint64_t(lineBytes))
        return raw;
    const bool associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    QImage picture(int(width), int(height),
                   associated ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64);
    if (picture.isNull()) {
        raw.Failure = PictureFailure::TooLarge;
        return raw;
    }
    std::vector<uint8_t> line(size_t(lineBytes) + 8);
    const bool whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
    for (uint32_t y = 0; y < height; ++y) {
        if (tiff->TIFFReadScanline(file.get(), line.data(), y, 0) < 0)
            return raw;
        auto *to = reinterpret_cast<QRgba64 *>(picture.scanLine(int(y)));
        for (size_t x = 0; x < width; ++x) {
            // libtiff hands 16-bit samples over in the machine's byte order.
            quint16 grey = 0;
            quint16 alpha = 0;
            if (bits == 8) {
                grey = quint16(line[2 * x] * 257);
                alpha = quint16(line[2 * x + 1] * 257);
            } else {
                const auto *samples16 = reinterpret_cast<const uint16_t *>(line.data());
                grey = samples16[2 * x];
                alpha = samples16[2 * x + 1];
            }
            if (whiteIsZero) {
                // Inverted, and premultiplied after the inversion where the alpha is associated.
                const quint16 full = associated ? alpha : quint16(65535);
                grey = quint16(full - std::min(grey, full));
            }
            to[x] = QRgba64::fromRgba64(grey, grey, grey, alpha);
        }
    }
    raw.Picture = std::move(picture);
    raw.Orientation = OrientationOf(*tiff, file.get());
    raw.Failure = PictureFailure::None;
    return raw;
}

} // namespace

ForeignReader TiffReader()
{
    ForeignReader reader{"tiff", {}, {}, Recognises, Facts, Decode};
    reader.Takes = Takes;
    return reader;
}

} // namespace orrelin
