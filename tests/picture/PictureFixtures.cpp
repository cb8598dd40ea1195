// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"

#include <QBuffer>
#include <QColor>

#include <vector>
#include <zlib.h>

namespace orrelin::test {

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
    const bool transposed = orientation >= 5;
    const QSize size = transposed ? upright.size().transposed() : upright.size();
    const int w = size.width();
    const int h = size.height();
    QImage stored(size, QImage::Format_RGB32);
    for (int sy = 0; sy < h; ++sy) {
        for (int sx = 0; sx < w; ++sx) {
            // Where the stored pixel (sx, sy) shows, as EXIF defines each orientation.
            QPoint shown;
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

QByteArray JpegWithOrientation(const QImage &picture, int orientation)
{
    const QByteArray jpeg = Encoded(picture, "jpg");
    // A big-endian TIFF header, one directory of one SHORT entry (0x0112), no next directory.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"
                                                "0001"
                                                "011200030000000100") +
                            char(orientation) +
                            QByteArray::fromHex("0000"
                                                "00000000");
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(body.size()) + 2;
    const QByteArray segment = QByteArray::fromHex("ffe1") + char(length >> 8) + char(length & 0xFF) + body;
    // Right after the start of image, where cameras put it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QString QuadrantFault(const QImage &shown)
{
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
        const QColor seen = shown.pixelColor(int(q.X * shown.width()), int(q.Y * shown.height()));
        const int off =
            std::max({std::abs(seen.red() - q.Expected.red()), std::abs(seen.green() - q.Expected.green()),
                      std::abs(seen.blue() - q.Expected.blue())});
        if (off > 48)
            fault += QStringLiteral("%1 is %2; ").arg(QString::fromLatin1(q.Name), seen.name());
    }
    return fault;
}

namespace {

void AppendBigEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

void AppendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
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
        return grey ? std::vector<int>{c.green()} : std::vector<int>{c.red(), c.green(), c.blue()};
    };
    QByteArray header;
    AppendBigEndian(header, quint32(size.width()), 4);
    AppendBigEndian(header, quint32(size.height()), 4);
    header += char(16);
    header += char(grey ? 0 : 2);
    header += QByteArray(3, 0);
    QByteArray transparent;
    for (const int v : samples(key))
        AppendBigEndian(transparent, quint32(v * 257), 2);
    QByteArray rows;
    for (int y = 0; y < size.height(); ++y) {
        rows += char(0);
        for (int x = 0; x < size.width(); ++x) {
            for (const int v : samples(x < size.width() / 2 ? key : colour))
                AppendBigEndian(rows, quint32(v * 257), 2);
        }
    }
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "tRNS", transparent);
    AppendChunk(png, "IDAT", qCompress(rows).mid(4)); // qCompress is zlib with a length in front
    AppendChunk(png, "IEND", {});
    return png;
}

} // namespace orrelin::test
