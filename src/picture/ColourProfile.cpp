// SPDX-License-Identifier: MIT
#include "picture/ColourProfile.h"

#include "picture/Orientation.h"
#include "picture/PictureReader.h"

#include <QColor>

#include <algorithm>
#include <climits>
#include <cmath>
#include <lcms2.h>
#include <memory>
#include <vector>
#include <zlib.h>

namespace orrelin {

namespace {

// Finds the colour description a picture file carries and turns decoded pixels into sRGB. JPEG
// segments and PNG chunks are walked from the start of the device without decoding pixels, while
// numeric code points are mapped straight to a QColorSpace. ConvertToSrgb then tries Qt and falls
// back on lcms2, and ConvertPngGammaToSrgb maps samples through a lookup table instead. No state
// is kept between calls, but the readers move the device's position. A conversion that runs out of
// memory leaves a null picture for the caller to check.
quint32 BigEndian(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// A profile is at most a few megabytes; a header claiming more is not believed.
constexpr qint64 MaxProfileBytes = qint64(16) * 1024 * 1024;

// Pieces are filed by their own number, so their order in the file does not matter; they are
// joined only once the walk has stopped.
QByteArray JpegIcc(QIODevice &file)
{
    // The APP2 "ICC_PROFILE" segments come before the first scan, numbered from 1 of n.
    if (file.read(2) != QByteArray::fromHex("ffd8"))
        return {};
    // Indexed directly by the one-byte sequence number, which starts at 1, so slot 0 stays empty.
    QByteArray pieces[256];
    int count = 0;
    for (;;) {
        const QByteArray marker = file.read(4);
        if (marker.size() < 4 || quint8(marker[0]) != 0xFF)
            break;
        const int type = quint8(marker[1]);
        // Start of scan or end of image: what follows is no longer a run of segments with lengths.
        if (type == 0xDA || type == 0xD9)
            break;
        // The length counts its own two bytes, so 16 means 14 bytes of body, and less than 2
        // cannot be right.
        const int length = (quint8(marker[2]) << 8) | quint8(marker[3]);
        if (length < 2)
            break;
        if (type != 0xE2) {
            if (!file.seek(file.pos() + length - 2))
                break;
            continue;
        }
        const QByteArray body = file.read(length - 2);
        if (body.size() < 14 || !body.startsWith(QByteArrayView("ICC_PROFILE\0", 12)))
            continue;
        const int sequence = quint8(body[12]);
        count = quint8(body[13]);
        if (sequence >= 1 && sequence <= 255)
            pieces[sequence] = body.mid(14);
    }
    QByteArray profile;
    // One missing piece drops the whole profile, since a profile with a gap would be misread. With
    // no ICC segment count is 0 and the result is empty.
    for (int i = 1; i <= count; ++i) {
        if (pieces[i].isEmpty())
            return {};
        profile += pieces[i];
    }
    return profile;
}

// A zlib stream inflated in steps, never past the bound: a small chunk may claim to hold a lot.
QByteArray Inflated(const char *data, qsizetype size)
{
    // Zeroed fields make zlib use its own allocator.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(size);
    QByteArray out;
    char piece[16384];
    int result = Z_OK;
    // Each full step adds 16 KiB, so the bound is reached after 1024 steps. Truncated input cannot
    // spin here: inflate returns Z_BUF_ERROR once it can make no progress.
    while (result == Z_OK && out.size() < MaxProfileBytes) {
        stream.next_out = reinterpret_cast<Bytef *>(piece);
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(piece, qsizetype(sizeof piece - stream.avail_out));
    }
    inflateEnd(&stream);
    // Output counts only if the stream reached its end; a cut, damaged or overlong one gives
    // nothing.
    return result == Z_STREAM_END ? out : QByteArray();
}

// The body is a name, a zero byte, a compression method (0 is deflate) and the zlib stream. With a
// three-letter name nameEnd is 3, the method sits at 4 and the stream starts at 5.
QByteArray IccOfChunk(const QByteArray &body)
{
    const qsizetype nameEnd = body.indexOf('\0');
    if (nameEnd < 0 || nameEnd + 2 > body.size() || body[nameEnd + 1] != 0)
        return {};
    return Inflated(body.constData() + nameEnd + 2, body.size() - nameEnd - 2);
}

struct ProfileCloser {
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(void *transform) const { cmsDeleteTransform(transform); }
};

// False means the picture is untouched. Once a transform exists the result is true, even if memory
// runs out and the picture becomes null.
bool ConvertWithLcms(QImage &picture, const QByteArray &icc)
{
    const std::unique_ptr<void, ProfileCloser> from(
        cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!from)
        return false;
    // Grey and CMYK pixels came out of the decoder as RGB already; only an RGB profile fits them.
    if (cmsGetColorSpace(from.get()) != cmsSigRgbData)
        return false;
    const std::unique_ptr<void, ProfileCloser> to(cmsCreate_sRGBProfile());
    // ARGB32 is B, G, R, A in memory on little-endian machines, which is all Debian builds for
    // that Qt 6.4 runs on besides s390x; the alpha byte is carried over.
    constexpr cmsUInt32Number format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
    const std::unique_ptr<void, TransformDeleter> transform(
        cmsCreateTransform(from.get(), format, to.get(), format, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA));
    if (!transform)
        return false;
    // The transform needs colours not yet multiplied by alpha, as the profile's curves apply to
    // the stored values.
    picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull())
        return true;
    // Row by row, because scan lines may be padded; in place, because both sides use the same
    // pixel layout.
    for (int y = 0; y < picture.height(); ++y) {
        uchar *line = picture.scanLine(y);
        cmsDoTransform(transform.get(), line, line, cmsUInt32Number(picture.width()));
    }
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    return true;
}

} // namespace

QByteArray EmbeddedIccProfile(QIODevice &file, const QByteArray &format)
{
    if (format == "jpeg" || format == "jpg")
        return JpegIcc(file);
    if (format == "png")
        return ReadPngChunks(file).Icc;
    return {};
}

// Every way out returns what was gathered so far, so a damaged chunk does not lose the ones before
// it.
PngChunks ReadPngChunks(QIODevice &file)
{
    PngChunks chunks;
    if (file.read(8) != QByteArray::fromHex("89504e470d0a1a0a"))
        return chunks;
    // The first of each kind counts, as in libpng. Those are read whole, so a bound keeps one
    // that claims gigabytes from being believed; any other chunk is passed over.
    bool gammaSeen = false;
    bool exifSeen = false;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return chunks;
        const quint32 length = BigEndian(header, 0);
        const QByteArray type = header.mid(4);
        if (type == "IDAT" || type == "IEND" || length > quint32(INT_MAX))
            return chunks;
        // An iCCP chunk that failed to inflate leaves Icc empty, so a later one still gets its
        // turn. A repeated sRGB chunk merely sets the same flag.
        const bool wanted = (type == "iCCP" && chunks.Icc.isEmpty()) || type == "sRGB" ||
                            (type == "gAMA" && !gammaSeen) || (type == "cHRM" && !chunks.Chromaticities) ||
                            (type == "eXIf" && !exifSeen);
        if (wanted && length > MaxProfileBytes)
            return chunks;
        if (!wanted) {
            // The extra 4 bytes are the CRC that follows each chunk's data.
            if (!file.seek(file.pos() + length + 4))
                return chunks;
            continue;
        }
        const QByteArray body = file.read(length);
        if (body.size() != qsizetype(length) || !file.seek(file.pos() + 4))
            return chunks;
        if (type == "iCCP") {
            chunks.Icc = IccOfChunk(body);
        } else if (type == "sRGB") {
            chunks.Srgb = true;
        } else if (type == "gAMA" && length == 4) {
            // Set before the value is checked, so an invalid first gAMA still keeps a later one
            // from counting. A stored 45455 becomes 0.45455.
            gammaSeen = true;
            // libpng refuses a value of 0, for which no light could be worked out.
            if (const quint32 value = BigEndian(body, 0); value > 0 && value <= quint32(INT_MAX))
                chunks.Gamma = value / 100000.0;
        } else if (type == "cHRM" && length == 32) {
            std::array<double, 8> values{};
            for (int i = 0; i < 8; ++i)
                values[size_t(i)] = BigEndian(body, qsizetype(i) * 4) / 100000.0;
            chunks.Chromaticities = values;
        } else if (type == "eXIf") {
            exifSeen = true;
            chunks.Orientation = ExifOrientation(body);
        }
    }
}

// An invalid result means there is nothing to convert from here: either the colours are already
// sRGB or the code points are not supported.
QColorSpace SpaceOfCodePoints(int primaries, int transfer)
{
    QColorSpace::TransferFunction curve = QColorSpace::TransferFunction::SRgb;
    float gamma = 0;
    switch (transfer) {
    case 1: // BT.709, BT.601 and BT.2020 pictures are shown with the sRGB curve, as browsers do
    case 2: // unspecified
    case 6:
    case 13:
    case 14:
    case 15:
        break;
    case 4:
        curve = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case 5:
        curve = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    case 8:
        curve = QColorSpace::TransferFunction::Linear;
        break;
    default: // PQ and HLG need tone mapping, which this viewer does not do
        return {};
    }
    const QPointF d65(0.3127, 0.3290);
    switch (primaries) {
    case 1: // BT.709, the primaries of sRGB
    case 2: // unspecified
        // Primaries 1 with transfer 13 is plain sRGB and gives an invalid space; primaries 1 with
        // transfer 4 gives sRGB primaries with a 2.2 gamma.
        if (curve == QColorSpace::TransferFunction::SRgb)
            return {};
        return QColorSpace(QColorSpace::Primaries::SRgb, curve, gamma);
    case 9: // BT.2020
        return QColorSpace(d65, {0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}, curve, gamma);
    case 12: // Display P3
        return QColorSpace(QColorSpace::Primaries::DciP3D65, curve, gamma);
    default:
        return {};
    }
}

// A valid space wins and icc is then ignored; lcms2 sees the profile only when Qt could make no
// space of it.
bool ConvertToSrgb(QImage &picture, const QColorSpace &space, const QByteArray &icc)
{
    QColorSpace from = space;
    if (!from.isValid() && !icc.isEmpty())
        from = QColorSpace::fromIccProfile(icc);
    if (!from.isValid())
        return !icc.isEmpty() && ConvertWithLcms(picture, icc);
    // Done before the early return, so a picture already in sRGB also comes back in the promised
    // format.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (from == QColorSpace(QColorSpace::SRgb) || picture.isNull())
        return true;
    // This only labels the pixels; the next call changes their values.
    picture.setColorSpace(from);
    picture.convertToColorSpace(QColorSpace::SRgb);
    return true;
}

// For gamma 0.45455 and 8 bits, sample 128 is stored 0.502, light 0.2195 and shown 0.5059, so
// entry 128 holds 129. For gamma 0 and 16 bits, 32768 simply narrows to 128.
std::vector<uchar> PngGammaTable(double gamma, int bits)
{
    const int top = (1 << bits) - 1;
    std::vector<uchar> table(size_t(top) + 1);
    for (int v = 0; v <= top; ++v) {
        const double stored = double(v) / top;
        double shown = stored;
        if (gamma > 0) {
            const double light = std::pow(stored, 1.0 / gamma);
            shown = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
        }
        table[size_t(v)] = uchar(std::lround(std::clamp(shown, 0.0, 1.0) * 255));
    }
    return table;
}

void ConvertPngGammaToSrgb(QImage &picture, double gamma)
{
    if (picture.depth() == 64) {
        // 16-bit samples, mapped one by one; a new picture, as the two formats differ in size.
        picture.convertTo(QImage::Format_RGBA64);
        QImage converted(picture.size(), QImage::Format_ARGB32);
        // A failed conversion leaves a format other than the one asked for; the null picture tells
        // the caller.
        if (picture.format() != QImage::Format_RGBA64 || converted.isNull()) {
            picture = QImage();
            return;
        }
        const std::vector<uchar> table = PngGammaTable(gamma, 16);
        for (int y = 0; y < picture.height(); ++y) {
            const auto *from = reinterpret_cast<const QRgba64 *>(picture.constScanLine(y));
            auto *to = reinterpret_cast<QRgb *>(converted.scanLine(y));
            // Alpha is coverage, not light, so it bypasses the table and is only narrowed to 8
            // bits.
            for (int x = 0; x < picture.width(); ++x)
                to[x] = qRgba(table[from[x].red()], table[from[x].green()], table[from[x].blue()],
                              from[x].alpha8());
        }
        picture = std::move(converted);
    } else {
        // Unpremultiplied, so the table is indexed by the samples as stored, not scaled by alpha.
        picture.convertTo(QImage::Format_ARGB32);
        if (picture.format() != QImage::Format_ARGB32) {
            picture = QImage();
            return;
        }
        const std::vector<uchar> table = PngGammaTable(gamma, 8);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgba(table[qRed(line[x])], table[qGreen(line[x])], table[qBlue(line[x])],
                                qAlpha(line[x]));
        }
    }
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
}

} // namespace orrelin
