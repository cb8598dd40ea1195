// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"

#include "picture/PictureAhead.h"
#include "picture/PictureLoad.h"

#include <QBuffer>
#include <QColor>
#include <QTest>

#include <csetjmp>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace orrelin::test {

// Makes picture files in memory for the tests and judges what the readers make of them. For
// orientations, the four quadrants are painted, turned into their stored form and encoded as a
// JPEG with an EXIF segment spliced in; after decoding, QuadrantFault looks for the colours in
// their upright places. PNG files come about in two ways: chunk by chunk by hand, or through
// libpng with further chunks inserted into the finished bytes. DecodedOnEveryPath opens one file
// by three routes, so that a test can compare the results.
QImage Quadrants(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= halfWidth;
            const bool bottom = y >= halfHeight;
            picture.setPixel(x, y,
                             !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                     : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
        }
    }
    return picture;
}

QImage StoredFor(const QImage &upright, int orientation)
{
    // Orientations 5 to 8 swap the sides, so an upright 256 x 128 is stored as 128 x 256. The
    // number must not be above 8, as the switch has no swapped coordinates for it.
    const bool transposed = orientation >= 5;
    const QSize size = transposed ? upright.size().transposed() : upright.size();
    const int w = size.width();
    const int h = size.height();
    QImage stored(size, QImage::Format_RGB32);
    for (int sy = 0; sy < h; ++sy) {
        for (int sx = 0; sx < w; ++sx) {
            // Where the stored pixel (sx, sy) shows, as EXIF defines each orientation.
            QPoint shown;
            // With orientation 6 and an upright 256 x 128, w is 128 and h is 256: the stored pixel
            // (0, 0) shows at (255, 0), the top right, and (0, 255) shows at (0, 0).
            switch (orientation) {
            case 2:
                shown = {w - 1 - sx, sy};
                break;
            case 3:
                shown = {w - 1 - sx, h - 1 - sy};
                break;
            case 4:
                shown = {sx, h - 1 - sy};
                break;
            case 5:
                shown = {sy, sx};
                break;
            case 6:
                shown = {h - 1 - sy, sx};
                break;
            case 7:
                shown = {h - 1 - sy, w - 1 - sx};
                break;
            case 8:
                shown = {sy, w - 1 - sx};
                break;
            default:
                shown = {sx, sy};
                break;
            }
            stored.setPixel(sx, sy, upright.pixel(shown));
        }
    }
    return stored;
}

QByteArray Encoded(const QImage &picture, const char *format, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, quality);
    return data;
}

// The orientation is the low byte of the SHORT, which sits at the front of a four-byte value
// field: 6 gives 00 06 00 00. The whole block is 26 bytes.
QByteArray ExifWithOrientation(int orientation)
{
    // A big-endian TIFF header, one directory of one SHORT entry (0x0112), no next directory.
    return QByteArray::fromHex("4d4d002a00000008"
                               "0001"
                               "011200030000000100") +
           char(orientation) +
           QByteArray::fromHex("0000"
                               "00000000");
}

QByteArray JpegWithOrientation(const QImage &picture, int orientation)
{
    const QByteArray jpeg = Encoded(picture, "jpg");
    // The length is given because the text holds zero bytes, at which a plain conversion from a C
    // string would stop.
    const QByteArray body = QByteArray("Exif\0\0", 6) + ExifWithOrientation(orientation);
    // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 + 2 = 34,
    // written as 00 22.
    const int length = int(body.size()) + 2;
    const QByteArray segment = QByteArray::fromHex("ffe1") + char(length >> 8) + char(length & 0xFF) + body;
    // Right after the start of image, where cameras put it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QString QuadrantFault(const QImage &shown)
{
    // A null picture has no pixels to sample, so it is reported before the loop.
    if (shown.isNull())
        return QStringLiteral("no picture");
    const struct {
        const char *Name;
        double X, Y;
        QColor Expected;
    } quadrants[] = {
        {"top left", 0.25, 0.25, QColor(255, 0, 0)},
        {"top right", 0.75, 0.25, QColor(0, 255, 0)},
        {"bottom left", 0.25, 0.75, QColor(0, 0, 255)},
        {"bottom right", 0.75, 0.75, QColor(255, 255, 255)},
    };
    QString fault;
    for (const auto &q : quadrants) {
        // The middle of each quadrant is sampled, away from the edges where JPEG and scaling mix
        // colours. Fractions serve full and reduced pictures alike: at 64 x 32 the top right is
        // read at (48, 8).
        const QColor seen = shown.pixelColor(int(q.X * shown.width()), int(q.Y * shown.height()));
        const int off =
            std::max({std::abs(seen.red() - q.Expected.red()), std::abs(seen.green() - q.Expected.green()),
                      std::abs(seen.blue() - q.Expected.blue())});
        // The largest difference in one channel counts. Up to 48 passes as loss from encoding or
        // scaling, while two exchanged quadrants differ by about 255 in at least one channel.
        if (off > 48)
            fault += QStringLiteral("%1 is %2; ").arg(QString::fromLatin1(q.Name), seen.name());
    }
    return fault;
}

namespace {

// Writes the lowest bytes of value, highest first, and drops what lies above them: 51400 in two
// bytes gives C8 C8.
void AppendBigEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

void AppendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    // The length covers the data alone, while the checksum covers the type and the data. An empty
    // chunk such as IEND is thus 12 bytes long.
    AppendBigEndian(png, quint32(data.size()), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    png += body;
    AppendBigEndian(
        png, quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))), 4);
}

} // namespace

QByteArray Png16WithTransparentColour(bool grey, QColor colour, QSize size)
{
    const QColor key(10, 200, 30);
    const auto samples = [&](const QColor &c) {
        // A grey picture takes the green channel as its one sample, so the transparent colour
        // becomes 200.
        return grey ? std::vector<int>{c.green()} : std::vector<int>{c.red(), c.green(), c.blue()};
    };
    QByteArray header;
    AppendBigEndian(header, quint32(size.width()), 4);
    AppendBigEndian(header, quint32(size.height()), 4);
    header += char(16);
    // After the depth comes the colour type, 0 for grey or 2 for RGB; the three zero bytes are
    // compression, filter and no interlacing.
    header += char(grey ? 0 : 2);
    header += QByteArray(3, 0);
    QByteArray transparent;
    for (const int v : samples(key))
        AppendBigEndian(transparent, quint32(v * 257), 2);
    QByteArray rows;
    for (int y = 0; y < size.height(); ++y) {
        // Each row of a PNG starts with its filter type; 0 means the samples follow unchanged.
        rows += char(0);
        for (int x = 0; x < size.width(); ++x) {
            // Multiplying by 257 repeats the byte, so 200 becomes 0xC8C8 and 255 becomes 0xFFFF.
            // The tRNS samples are widened in the same way, since a pixel is transparent only if
            // all 16 bits match.
            for (const int v : samples(x < size.width() / 2 ? key : colour))
                AppendBigEndian(rows, quint32(v * 257), 2);
        }
    }
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    AppendChunk(png, "IHDR", header);
    // The PNG format wants tRNS ahead of the first IDAT.
    AppendChunk(png, "tRNS", transparent);
    AppendChunk(png, "IDAT", qCompress(rows).mid(4)); // qCompress is zlib with a length in front
    AppendChunk(png, "IEND", {});
    return png;
}

namespace {

void AppendToArray(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// The bytes are already in the array, so there is nothing to flush. Given a null pointer instead,
// libpng would use its own flush, which expects a FILE.
void Flushed(png_structp) {}

// Only plain values in this frame: libpng leaves it by longjmp on an error.
bool WriteRows(const PngLayout &layout, png_bytepp rows, QByteArray &out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // If png is null, so is info, and setjmp is not reached. A libpng error in the calls below
    // comes back here with a nonzero result, so both structures are freed on that way out too; out
    // may then hold part of a file.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToArray, Flushed);
    const int type =
        (layout.Grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB) | (layout.Alpha ? PNG_COLOR_MASK_ALPHA : 0);
    png_set_IHDR(png, info, png_uint_32(layout.Size.width()), png_uint_32(layout.Size.height()), layout.Depth,
                 type, layout.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // libpng takes gamma in units of 1/100000, and the half rounds to the nearest: 0.45455 becomes
    // 45455.
    if (layout.Gamma > 0)
        png_set_gAMA_fixed(png, info, png_fixed_point(layout.Gamma * 100000 + 0.5));
    if (!layout.Icc.isEmpty())
        png_set_iCCP(png, info, "test", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(layout.Icc.constData()),
                     png_uint_32(layout.Icc.size()));
    if (!layout.Exif.isEmpty())
        png_set_eXIf_1(png, info, png_uint_32(layout.Exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char *>(layout.Exif.constData())));
    // The calls above only fill info; this one writes those chunks, so they have to be set before
    // it.
    png_write_info(png, info);
    // The rows are passed whole even for Adam7, as png_write_image makes the passes itself.
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QByteArray WritePng(const PngLayout &layout, const std::function<int(int, int, int)> &sample)
{
    const int channels = (layout.Grey ? 1 : 3) + (layout.Alpha ? 1 : 0);
    const int bytes = layout.Depth / 8;
    std::vector<std::vector<png_byte>> rows(size_t(layout.Size.height()));
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < layout.Size.height(); ++y) {
        std::vector<png_byte> &row = rows[size_t(y)];
        for (int x = 0; x < layout.Size.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                const int value = sample(x, y, c);
                // PNG stores 16-bit samples high byte first, so 0x1234 goes in as 12 34. At depth
                // 8 only the low byte is written.
                if (bytes == 2)
                    row.push_back(png_byte(value >> 8));
                row.push_back(png_byte(value & 0xFF));
            }
        }
        // The pointer is taken once the row is full, because push_back may move its bytes. The
        // outer vector has its final size from the start, so the rows stay where they are.
        rowPointers.push_back(row.data());
    }
    QByteArray out;
    if (!WriteRows(layout, rowPointers.data(), out))
        return {};
    if (layout.Srgb) {
        // Put in by hand, right after the header: libpng refuses an sRGB chunk beside a gAMA that
        // is not sRGB's, and such files are what the reader must judge.
        QByteArray chunk;
        AppendChunk(chunk, "sRGB", QByteArray(1, 0));
        // The signature takes 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the new chunk
        // goes in at offset 33.
        out.insert(8 + 25, chunk);
    }
    if (layout.Padding > 0) {
        QByteArray chunk;
        // The lower-case p marks the chunk as one a reader may skip, the capital r as private. The
        // file grows by Padding + 12 bytes.
        AppendChunk(chunk, "prVt", QByteArray(layout.Padding, 0));
        // The offset is the same as for sRGB, so with both set this chunk comes first.
        out.insert(8 + 25, chunk);
    }
    return out;
}

// The result has three entries in a fixed order. A route that fails leaves a null picture under
// its name, so a caller sees the failure and not a shorter list.
std::vector<std::pair<const char *, QImage>> DecodedOnEveryPath(const QString &path)
{
    using namespace std::chrono_literals;
    std::vector<std::pair<const char *, QImage>> pictures;
    pictures.emplace_back("first decode", DecodeFirst(path, [](QSize full) { return full / 4; }).Picture);
    pictures.emplace_back("full decode", LoadPicture(path));
    // The zero delay matters here as well: a file the test has just written would otherwise be too
    // fresh to be handed out.
    PictureAhead ahead(qint64(1) << 26, 0ns);
    ahead.Want({path});
    if (QTest::qWaitFor([&] { return ahead.IsIdle(); }, 20000)) {
        const std::optional<PictureWithHalves> taken = ahead.Take(path);
        pictures.emplace_back("decode ahead", taken ? taken->Picture : QImage());
    } else {
        pictures.emplace_back("decode ahead", QImage());
    }
    return pictures;
}

} // namespace orrelin::test
