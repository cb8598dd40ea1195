// SPDX-License-Identifier: MIT
#include "HostilePictures.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace orrelin::test {

namespace {

void AppendBigEndian(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

void AppendLittleEndian16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void AppendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    AppendBigEndian(png, quint32(data.size()));
    QByteArray body(type, 4);
    body += data;
    png += body;
    AppendBigEndian(png,
                    quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
}

// Pixels of noise, so the saved file is not mostly one run the decoder can skip through.
QImage Noise(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(int(random.bounded(256)), 120, int(random.bounded(256))));
    }
    return picture;
}

QByteArray Encoded(const QImage &picture, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, format == QByteArrayView("jpg") ? 90 : -1);
    return data;
}

// Every stride-th byte from the first header's end on, with one bit turned over.
QByteArray BitFlipped(QByteArray data, qsizetype from, qsizetype stride)
{
    for (qsizetype i = from; i < data.size(); i += stride)
        data[i] = char(data[i] ^ (1 << (i % 8)));
    return data;
}

// A GIF of width x height whose frames are each one colour of a four-colour table (0 red,
// 1 green, 2 blue, 3 black). The codes are written uncompressed: a clear code after every two
// pixels keeps them three bits wide.
QByteArray Gif(quint16 width, quint16 height, const std::vector<int> &frameColours, qint64 pixelsWritten = -1)
{
    QByteArray gif("GIF89a");
    AppendLittleEndian16(gif, width);
    AppendLittleEndian16(gif, height);
    gif += QByteArray::fromHex("810000"); // a global table of four colours
    gif += QByteArray::fromHex("ff0000"
                               "00ff00"
                               "0000ff"
                               "000000");
    gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" +
           QByteArray::fromHex("030100"
                               "0000");
    const qint64 pixels = pixelsWritten >= 0 ? pixelsWritten : qint64(width) * height;
    for (const int colour : frameColours) {
        gif += QByteArray::fromHex("21f904"
                                   "000a00"
                                   "0000"); // a tenth of a second each
        gif += QByteArray::fromHex("2c"
                                   "0000"
                                   "0000");
        AppendLittleEndian16(gif, width);
        AppendLittleEndian16(gif, height);
        gif += char(0);
        gif += char(2); // minimum code size: codes 0-3 colours, 4 clear, 5 end

        QByteArray codes;
        quint32 bits = 0;
        int bitCount = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << bitCount;
            bitCount += 3;
            while (bitCount >= 8) {
                codes += char(bits & 0xFF);
                bits >>= 8;
                bitCount -= 8;
            }
        };
        for (qint64 i = 0; i < pixels; ++i) {
            if (i % 2 == 0)
                put(4);
            put(colour);
        }
        put(5);
        if (bitCount > 0)
            codes += char(bits & 0xFF);
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif += char(block.size());
            gif += block;
        }
        gif += char(0);
    }
    gif += char(0x3b);
    return gif;
}

// jpeg with the frame header that starts with marker (ffc0 baseline, ffc2 progressive)
// declaring width x height; empty when jpeg has no such header.
QByteArray Declaring(QByteArray jpeg, const char *marker, quint16 width, quint16 height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray::fromHex(marker));
    if (sof < 0)
        return {};
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// A baseline JPEG whose frame header declares width x height.
QByteArray JpegDeclaring(quint16 width, quint16 height)
{
    return Declaring(Encoded(Noise({16, 16}), "jpg"), "ffc0", width, height);
}

// A progressive JPEG whose frame header declares width x height.
QByteArray ProgressiveJpegDeclaring(quint16 width, quint16 height)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(Noise({16, 16}));
    return Declaring(jpeg, "ffc2", width, height);
}

// A little-endian TIFF of 8-bit grey whose directory declares width x height, with one byte of
// pixel data.
QByteArray TiffDeclaring(quint32 width, quint32 height)
{
    QByteArray tiff("II*\0", 4);
    const auto put32 = [&](quint32 v) {
        for (int shift = 0; shift < 32; shift += 8)
            tiff.append(char((v >> shift) & 0xFF));
    };
    const auto put16 = [&](quint16 v) { AppendLittleEndian16(tiff, v); };
    put32(8); // the directory follows the header
    const std::pair<quint16, quint32> entries[] = {{256, width}, {257, height}, {258, 8},
                                                   {259, 1},     {262, 1},      {273, 0},
                                                   {277, 1},     {278, height}, {279, 1}};
    const quint32 dataAt = 8 + 2 + quint32(std::size(entries)) * 12 + 4;
    put16(quint16(std::size(entries)));
    for (const auto &[tag, value] : entries) {
        put16(tag);
        const bool isShort = tag == 258 || tag == 259 || tag == 262 || tag == 277;
        put16(isShort ? 3 : 4); // SHORT or LONG
        put32(1);
        put32(tag == 273 ? dataAt : value);
    }
    put32(0); // no further directory
    tiff.append(char(0));
    return tiff;
}

QString Write(const QString &folder, const char *name, const QByteArray &data)
{
    return WriteFile(QDir(folder).filePath(QString::fromUtf8(name)), data);
}

} // namespace

QByteArray ZeroPng(quint32 width, quint32 height, int bitDepth, qint64 truncateRows)
{
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    QByteArray header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    header += char(bitDepth);
    header += QByteArray(4, 0); // greyscale, deflate, adaptive filters, not interlaced
    AppendChunk(png, "IHDR", header);

    const qint64 rowBytes = 1 + (qint64(width) * bitDepth + 7) / 8;
    const qint64 rows = truncateRows >= 0 ? std::min<qint64>(truncateRows, height) : height;
    qint64 remaining = rowBytes * rows;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    const QByteArray zeros(1 << 20, 0);
    QByteArray compressed;
    QByteArray out(1 << 16, 0);
    int flush = Z_NO_FLUSH;
    do {
        if (stream.avail_in == 0 && flush == Z_NO_FLUSH) {
            const qint64 take = std::min<qint64>(remaining, zeros.size());
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
            stream.avail_in = uInt(take);
            remaining -= take;
            if (remaining == 0)
                flush = Z_FINISH;
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        const int result = deflate(&stream, flush);
        compressed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        if (result == Z_STREAM_END)
            break;
    } while (true);
    deflateEnd(&stream);

    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}

qint64 PeakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

std::vector<HostilePicture> HostilePictures()
{
    using O = PictureOutcome;
    const QSize size(64, 48);
    const QByteArray png = Encoded(Noise(size), "png");
    const QByteArray jpeg = Encoded(Noise(size), "jpg");
    const auto bytes = [](const char *name, QByteArray data) {
        return [name, data](const QString &folder) { return Write(folder, name, data); };
    };
    // Made only when written: the largest takes a moment to compress.
    const auto later = [](const char *name, std::function<QByteArray()> make) {
        return [name, make](const QString &folder) { return Write(folder, name, make()); };
    };

    // A folder, fifo or link rather than a file of bytes, made at name in the folder by make.
    const auto made = [](const char *name, std::function<void(const QString &path)> make) {
        return [name, make](const QString &folder) {
            const QString path = QDir(folder).filePath(QString::fromUtf8(name));
            make(path);
            return path;
        };
    };

    QImage deep(size, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));

    std::vector<HostilePicture> cases = {
        {"zero bytes", bytes("empty.png", {}), O::Empty, {}},
        {"text named as a picture", bytes("notes.png", "not a picture at all\n"), O::Empty, {}},
        {"png cut after its header", bytes("header.png", png.left(33)), O::Empty, {}},
        {"png cut in half", bytes("half.png", png.left(png.size() / 2)), O::ShowsOrEmpty, size},
        {"jpeg cut in half", bytes("half.jpg", jpeg.left(jpeg.size() / 2)), O::ShowsOrEmpty, size},
        {"png with bits turned over", bytes("flipped.png", BitFlipped(png, 40, 97)), O::ShowsOrEmpty, size},
        {"jpeg with bits turned over", bytes("flipped.jpg", BitFlipped(jpeg, 2, 61)), O::ShowsOrEmpty, size},
        {"png named .jpg", bytes("disguised.jpg", png), O::Shows, size},
        {"jpeg named .png", bytes("disguised.png", jpeg), O::Shows, size},
        {"png with no extension", bytes("picture", png), O::Shows, size},
        {"animated gif", bytes("animated.gif", Gif(40, 30, {0, 1, 2})), O::Shows, {40, 30}},
        {"gif whose pixels stop early", bytes("short.gif", Gif(40, 30, {0}, 100)), O::ShowsOrEmpty, {40, 30}},
        {"16-bit png", bytes("deep.png", Encoded(deep, "png")), O::Shows, size},
        {"1 x 1", bytes("dot.png", Encoded(Noise({1, 1}), "png")), O::Shows, {1, 1}},
        // Every pixel present and valid, but 30000 x 30000 pixels is beyond what the viewer holds.
        {"30000 x 30000 png", later("huge.png", [] { return ZeroPng(30000, 30000, 1); }), O::Empty, {}},
        // Decoded as grey it passes Qt's own limit; shown in colour it would take 3.6 GB.
        {"30000 x 30000 grey png", later("grey.png", [] { return ZeroPng(30000, 30000, 8); }), O::Empty, {}},
        {"png declaring 2^31 - 1 square",
         later("bomb.png", [] { return ZeroPng(0x7fffffff, 0x7fffffff, 8, 0); }),
         O::Empty,
         {}},
        {"1-bit png of 60000 x 60000 with few rows",
         later("bomb1bit.png", [] { return ZeroPng(60000, 60000, 1, 10); }),
         O::Empty,
         {}},
        {"gif declaring 65535 x 65535",
         later("bomb.gif", [] { return Gif(65535, 65535, {0}, 16); }),
         O::Empty,
         {}},
        {"jpeg declaring 65500 x 65500", bytes("bomb.jpg", JpegDeclaring(65500, 65500)), O::Empty, {}},
        // Under the pixel limit, but a few hundred bytes cannot hold 6.8 million blocks.
        {"jpeg declaring 56000 x 7800", bytes("wide.jpg", JpegDeclaring(56000, 7800)), O::Empty, {}},
        {"progressive jpeg declaring 49000 x 27000",
         bytes("progressive.jpg", ProgressiveJpegDeclaring(49000, 27000)),
         O::Empty,
         {}},
        {"progressive jpeg declaring 20000 x 15000",
         bytes("progressive2.jpg", ProgressiveJpegDeclaring(20000, 15000)),
         O::Empty,
         {}},
        {"tiff declaring 2^31 - 1 square",
         bytes("bomb.tif", TiffDeclaring(0x7fffffff, 0x7fffffff)),
         O::Empty,
         {}},
        {"tiff declaring 2^32 - 1 square",
         bytes("bomb2.tif", TiffDeclaring(0xffffffff, 0xffffffff)),
         O::Empty,
         {}},
        {"folder named as a picture",
         made("folder.png", [](const QString &path) { QDir().mkpath(path); }),
         O::Empty,
         {}},
        {"fifo named as a picture",
         made("fifo.png", [](const QString &path) { mkfifo(QFile::encodeName(path).constData(), 0600); }),
         O::Empty,
         {}},
        {"link to an endless device",
         made("zero.png", [](const QString &path) { QFile::link(QStringLiteral("/dev/zero"), path); }),
         O::Empty,
         {}},
        {"link to itself",
         made("loop.png", [](const QString &path) { QFile::link(path, path); }),
         O::Empty,
         {}},
        {"missing file", made("gone.png", [](const QString &) {}), O::Empty, {}},
    };
    return cases;
}

} // namespace orrelin::test
