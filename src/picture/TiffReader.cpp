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
    F(TIFFIsTiled)                                                                                           \
    F(TIFFOpen)                                                                                              \
    F(TIFFReadScanline)                                                                                      \
    F(TIFFReadTile)                                                                                          \
    F(TIFFScanlineSize64)                                                                                    \
    F(TIFFTileSize64)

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

// Whether the first directory of the classic TIFF file describes grey + alpha of 8 or 16 bits,
// in strips or tiles, its samples interleaved or in planes: what Qt 6.4 reads without alpha and
// this reader reads.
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
            case 338:
                extra = items == 1 && (first == 1 || first == 2);
                break;
            default:
                break;
            }
        }
        taken = samples == 2 && extra && (photometric == 0 || photometric == 1) &&
                (bits == 8 || bits == 16) &&
                (planar == PLANARCONFIG_CONTIG || planar == PLANARCONFIG_SEPARATE);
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
    uint16_t planar = PLANARCONFIG_CONTIG;
    tiff->TIFFGetFieldDefaulted(file.get(), TIFFTAG_PLANARCONFIG, &planar);
    const bool planes = planar == PLANARCONFIG_SEPARATE;
    // Interleaved, a pixel's two samples lie side by side; in planes, each in its own block.
    const int step = planes ? 1 : 2;
    const qint64 sampleBytes = bits / 8;
    const bool associated = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    QImage picture(int(width), int(height),
                   associated ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64);
    if (picture.isNull()) {
        raw.Failure = PictureFailure::TooLarge;
        return raw;
    }
    const bool whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
    // libtiff hands 16-bit samples over in the machine's byte order.
    const auto sample = [&](const std::vector<uint8_t> &block, size_t index) -> quint16 {
        if (bits == 8)
            return quint16(block[index] * 257);
        return reinterpret_cast<const uint16_t *>(block.data())[index];
    };
    const auto put = [&](uint32_t x, uint32_t y, quint16 grey, quint16 alpha) {
        if (whiteIsZero) {
            // Inverted, and premultiplied after the inversion where the alpha is associated.
            const quint16 full = associated ? alpha : quint16(65535);
            grey = quint16(full - std::min(grey, full));
        }
        reinterpret_cast<QRgba64 *>(picture.scanLine(int(y)))[x] =
            QRgba64::fromRgba64(grey, grey, grey, alpha);
    };
    // One block of greys and one of alphas (the same block when interleaved), each holding
    // columns x 1 pixels per row; the pixel at (column, row) of the block goes to (x + column, y + row).
    std::vector<uint8_t> greys;
    std::vector<uint8_t> alphas;
    const auto putBlock = [&](uint32_t x, uint32_t y, uint32_t columns, uint32_t rows) {
        const std::vector<uint8_t> &alphaBlock = planes ? alphas : greys;
        for (uint32_t row = 0; row < rows && y + row < height; ++row) {
            for (uint32_t column = 0; column < columns && x + column < width; ++column) {
                const size_t at = (size_t(row) * columns + column) * size_t(step);
                put(x + column, y + row, sample(greys, at), sample(alphaBlock, at + (planes ? 0 : 1)));
            }
        }
    };
    if (tiff->TIFFIsTiled(file.get())) {
        uint32_t tileWidth = 0;
        uint32_t tileHeight = 0;
        if (!tiff->TIFFGetField(file.get(), TIFFTAG_TILEWIDTH, &tileWidth) ||
            !tiff->TIFFGetField(file.get(), TIFFTAG_TILELENGTH, &tileHeight) || tileWidth == 0 ||
            tileHeight == 0 || tileWidth > width + 16 || tileHeight > height + 16)
            return raw;
        const qint64 tileBytes = qint64(tileWidth) * tileHeight * step * sampleBytes;
        if (tiff->TIFFTileSize64(file.get()) != uint64_t(tileBytes))
            return raw;
        greys.resize(size_t(tileBytes));
        alphas.resize(planes ? size_t(tileBytes) : 0);
        for (uint32_t y = 0; y < height; y += tileHeight) {
            for (uint32_t x = 0; x < width; x += tileWidth) {
                if (tiff->TIFFReadTile(file.get(), greys.data(), x, y, 0, 0) < 0 ||
                    (planes && tiff->TIFFReadTile(file.get(), alphas.data(), x, y, 0, 1) < 0))
                    return raw;
                putBlock(x, y, tileWidth, tileHeight);
            }
        }
    } else {
        const qint64 lineBytes = qint64(width) * step * sampleBytes;
        if (tiff->TIFFScanlineSize64(file.get()) != uint64_t(lineBytes))
            return raw;
        greys.resize(size_t(lineBytes));
        alphas.resize(planes ? size_t(lineBytes) : 0);
        // In planes, the greys are read whole first and kept in the picture, then the alphas:
        // libtiff reads a compressed strip from its start again for every row read out of order.
        for (uint32_t y = 0; y < height; ++y) {
            if (tiff->TIFFReadScanline(file.get(), greys.data(), y, 0) < 0)
                return raw;
            if (!planes) {
                putBlock(0, y, width, 1);
                continue;
            }
            auto *to = reinterpret_cast<QRgba64 *>(picture.scanLine(int(y)));
            for (uint32_t x = 0; x < width; ++x)
                to[x] = QRgba64::fromRgba64(sample(greys, x), 0, 0, 0);
        }
        for (uint32_t y = 0; planes && y < height; ++y) {
            if (tiff->TIFFReadScanline(file.get(), alphas.data(), y, 1) < 0)
                return raw;
            const auto *kept = reinterpret_cast<const QRgba64 *>(picture.constScanLine(int(y)));
            for (uint32_t x = 0; x < width; ++x)
                put(x, y, kept[x].red(), sample(alphas, x));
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
