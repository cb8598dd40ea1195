// SPDX-License-Identifier: MIT
#include "ApngWriter.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QtEndian>

#include <zlib.h>

namespace orrelin::test {

namespace {

// Builds an animated PNG by hand from ordinary PNGs that Qt encodes in memory. Each frame is saved
// whole, its compressed data is lifted out, and that data is wrapped again as IDAT for the first
// frame or fdAT for a later one. Numbers go through Be32 or Be16 because PNG stores them
// big-endian, and Chunk frames each piece with its length and checksum.
QByteArray Be32(quint32 value)
{
    const quint32 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), 4);
}

QByteArray Be16(quint16 value)
{
    const quint16 big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), 2);
}

QByteArray Chunk(const char *type, const QByteArray &data)
{
    // The checksum covers the type and the data but not the length, so those two are joined first.
    const QByteArray body = QByteArray(type, 4) + data;
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return Be32(quint32(data.size())) + body + Be32(crc);
}

// The IHDR data and the joined IDAT data of picture saved as an RGBA PNG.
std::pair<QByteArray, QByteArray> Encoded(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    QByteArray header, data;
    // Starts past the 8-byte signature; 12 is a chunk's length, type and checksum. A 13-byte IHDR
    // at 8 thus puts the next chunk at 33.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR")
            header = png.mid(at + 8, length);
        else if (type == "IDAT")
            data += png.mid(at + 8, length);
        at += 12 + qsizetype(length);
    }
    return {header, data};
}

} // namespace

QString WriteApng(const QString &path, QSize canvas, const std::vector<ApngFrame> &frames, quint32 plays)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header = Encoded(frames.front().Picture).first;
    // Width and height are the first 8 bytes of IHDR; the rest, such as the colour type, stays and
    // holds for all frames. At least one frame is required.
    header.replace(0, 8, Be32(quint32(canvas.width())) + Be32(quint32(canvas.height())));
    out += Chunk("IHDR", header);
    out += Chunk("acTL", Be32(quint32(frames.size())) + Be32(plays));
    // One count runs through fcTL and fdAT together, while IDAT takes no number: three frames give
    // fcTL 0, fcTL 1, fdAT 2, fcTL 3, fdAT 4.
    quint32 sequence = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const ApngFrame &frame = frames[i];
        out += Chunk("fcTL", Be32(sequence++) + Be32(quint32(frame.Picture.width())) +
                                 Be32(quint32(frame.Picture.height())) + Be32(quint32(frame.At.x())) +
                                 Be32(quint32(frame.At.y())) + Be16(frame.DelayNumerator) +
                                 Be16(frame.DelayDenominator) + char(frame.Dispose) + char(frame.Blend));
        const QByteArray data = Encoded(frame.Picture).second;
        if (i == 0)
            out += Chunk("IDAT", data);
        else
            out += Chunk("fdAT", Be32(sequence++) + data);
    }
    out += Chunk("IEND", {});
    return WriteFile(path, out);
}

} // namespace orrelin::test
