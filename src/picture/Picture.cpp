// SPDX-License-Identifier: MIT
#include "picture/Picture.h"

#include "picture/ColourProfile.h"
#include "picture/JpegFrame.h"
#include "picture/Orientation.h"
#include "picture/PictureLoad.h"
#include "picture/PictureReader.h"
#include "platform/Paths.h"

#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace orrelin {

int PictureAllocationLimitMB()
{
    // Qt refuses pictures over 128 MB by default, too little for camera photos. Allow an
    // eighth of the machine's memory, between 512 MB and 2 GB of pixels.
    static const int limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        const qint64 totalMB =
            pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / (qint64(1024) * 1024) : 0;
        return int(std::clamp<qint64>(totalMB / 8, 512, 2048));
    }();
    return limit;
}

bool FitsAllocationLimit(QSize size)
{
    // Pixels, not bytes: sides of 2^31 - 1 would take the byte count past 64 bits.
    return qint64(size.width()) * size.height() <= qint64(PictureAllocationLimitMB()) * 1024 * 1024 / 4;
}

QString PictureFailureText(PictureFailure failure)
{
    switch (failure) {
    case PictureFailure::None:
        return {};
    case PictureFailure::Unreadable:
        return QStringLiteral("not a picture this program can read");
    case PictureFailure::TooLarge:
        return QStringLiteral("too large for this computer's memory");
    case PictureFailure::Damaged:
        return QStringLiteral("damaged file");
    }
    return {};
}

namespace {

const std::vector<ForeignReader> &ForeignReaders()
{
    static const std::vector<ForeignReader> readers = {AvifReader(), HeifReader(), JxlReader(), PngReader(),
                                                       TiffReader()};
    return readers;
}

// The reader of a format Qt does not know, or reads wrong, that takes the file beginning with
// head, or none; file is left at its start.
const ForeignReader *ForeignReaderFor(const QByteArray &head, QIODevice &file)
{
    for (const ForeignReader &reader : ForeignReaders()) {
        if (reader.Recognises(head) && (!reader.Takes || reader.Takes(file)))
            return &reader;
    }
    return nullptr;
}

// Facts that make decoding refuse: a file of no picture, or one that cannot be what it declares.
PictureFacts Refused(PictureFailure failure)
{
    PictureFacts facts;
    facts.Failure = failure;
    return facts;
}

// The facts of a file Qt reads, from its reader before anything is decoded; the reader's device
// is left where the reader had it.
PictureFacts QtFacts(QImageReader &reader)
{
    PictureFacts facts;
    facts.Format = reader.format();
    if (facts.Format.isEmpty())
        return Refused(PictureFailure::Unreadable);
    facts.StoredSize = reader.size();
    facts.Orientation = OrientationOf(reader.transformation());
    facts.UprightSize = OrientedSize(facts.StoredSize, facts.Orientation);
    if (facts.StoredSize.isValid() && !FitsAllocationLimit(facts.StoredSize))
        facts.Failure = PictureFailure::TooLarge;
    if (facts.Format == "png") {
        // Qt 6.4's PNG reader does not read the eXIf chunk's orientation.
        QIODevice &file = *reader.device();
        const qint64 readerAt = file.pos();
        if (!file.seek(0))
            return Refused(PictureFailure::Unreadable);
        facts.Orientation = ReadPngChunks(file).Orientation;
        facts.UprightSize = OrientedSize(facts.StoredSize, facts.Orientation);
        if (!file.seek(readerAt))
            return Refused(PictureFailure::Unreadable);
    }
    if (facts.Format == "jpeg") {
        QIODevice &file = *reader.device();
        const qint64 readerAt = file.pos();
        if (!file.seek(0))
            return Refused(PictureFailure::Unreadable);
        const JpegFrame frame = ReadJpegFrame(file);
        const bool back = file.seek(readerAt);
        if (!back)
            return Refused(PictureFailure::Unreadable);
        if (!JpegCanHold(frame, file.size()))
            facts.Failure = PictureFailure::Damaged;
        // A progressive decode also holds two bytes per sample of every component as coefficients.
        else if (frame.Progressive &&
                 !FitsAllocationLimit(
                     QSize(frame.Size.width(), frame.Size.height() * (4 + 2 * frame.Components) / 4)))
            facts.Failure = PictureFailure::TooLarge;
    }
    return facts;
}

PictureFacts ForeignFacts(const ForeignReader &reader, const QString &path)
{
    PictureFacts facts = reader.Facts(path);
    facts.Format = reader.Format;
    if (facts.Failure == PictureFailure::None && !facts.StoredSize.isValid())
        facts.Failure = PictureFailure::Damaged;
    facts.UprightSize = OrientedSize(facts.StoredSize, facts.Orientation);
    if (facts.Failure == PictureFailure::None && !FitsAllocationLimit(facts.StoredSize))
        facts.Failure = PictureFailure::TooLarge;
    return facts;
}

void SetReaderLimitOnce()
{
    // Set once: the reader's limit is one global, and pictures are decoded on several threads.
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(PictureAllocationLimitMB()); });
}

// One picture file as one decode reads it: stat'ed once, opened once when it is a regular file
// (a fifo or device would block the reader or never end), and every read of the header, the
// pixels and the colour profile made through File.
struct OpenedFile {
    explicit OpenedFile(const QString &path)
    {
        bool regular = false;
        Stamp = FileStamp::Of(path, &regular);
        if (!regular || !OpenForReading(File, path))
            return;
        Open = true;
        Head = File.peek(64);
    }

    QFile File;
    std::optional<FileStamp> Stamp;
    bool Open = false;
    QByteArray Head; // the first bytes, enough for every signature the readers look for
};

// A reader Qt provides on the opened file: named, so that its suffix picks the reader first.
void OpenQtReader(QImageReader &reader, OpenedFile &file)
{
    SetReaderLimitOnce();
    reader.setDevice(&file.File);
    if (const QByteArray format = BuiltInFormat(file.Head); !format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    reader.setAutoTransform(false);
}

DecodedPicture Failed(PictureFailure failure, const PictureFacts &facts = {})
{
    DecodedPicture result;
    result.Failure = failure;
    result.FullSize = facts.UprightSize.isValid() ? facts.UprightSize : QSize(0, 0);
    result.Orientation = facts.Orientation;
    result.Facts = facts;
    return result;
}

DecodedPicture DecodeOpened(OpenedFile &file, const QString &path, const DecodePlan &plan);

} // namespace

QByteArray FileHead(const QString &path)
{
    QFile file;
    return OpenForReading(file, path) ? file.read(64) : QByteArray();
}

QByteArray BuiltInFormat(QByteArrayView head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("BM"))
        return "bmp";
    return {};
}

void OpenQtReader(QImageReader &reader, QFile &file, const QString &path, QByteArrayView head)
{
    // Opened here rather than named: Qt cannot open a name whose bytes are no UTF-8. A file
    // opened by its name still lends the reader its suffix.
    file.close();
    if (OpenForReading(file, path))
        reader.setDevice(&file);
    if (const QByteArray format = BuiltInFormat(head); !format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
}

PictureFacts ReadPictureFacts(const QString &path)
{
    OpenedFile file(path);
    if (!file.Open)
        return Refused(PictureFailure::Unreadable);
    if (const ForeignReader *foreign = ForeignReaderFor(file.Head, file.File))
        return ForeignFacts(*foreign, path);
    QImageReader reader;
    OpenQtReader(reader, file);
    return QtFacts(reader);
}

QSize UprightSize(const QString &path)
{
    const PictureFacts facts = ReadPictureFacts(path);
    return facts.Failure == PictureFailure::None ? facts.UprightSize : QSize();
}

DecodedPicture DecodePicture(const QString &path, QSize fit)
{
    return DecodePicture(path, [fit](const PictureFacts &) { return std::optional<QSize>(fit); });
}

DecodedPicture DecodePicture(const QString &path, const DecodePlan &plan)
{
    OpenedFile file(path);
    DecodedPicture result = file.Open ? DecodeOpened(file, path, plan) : Failed(PictureFailure::Unreadable);
    result.Stamp = file.Stamp;
    return result;
}

namespace {

DecodedPicture DecodeOpened(OpenedFile &file, const QString &path, const DecodePlan &plan)
{
    PictureFacts facts;
    RawPicture raw;
    bool reduced = false;
    const auto declined = [&facts] {
        DecodedPicture result = Failed(PictureFailure::None, facts);
        result.Declined = true;
        return result;
    };
    if (const ForeignReader *foreign = ForeignReaderFor(file.Head, file.File)) {
        facts = ForeignFacts(*foreign, path);
        if (facts.Failure != PictureFailure::None)
            return Failed(facts.Failure, facts);
        if (!plan(facts))
            return declined();
        raw = foreign->Decode(path);
        if (raw.Failure != PictureFailure::None || raw.Picture.isNull())
            return Failed(raw.Failure != PictureFailure::None ? raw.Failure : PictureFailure::Damaged, facts);
    } else {
        QImageReader reader;
        OpenQtReader(reader, file);
        // Qt's limit counts the decoder's own format: a grey picture passes it and then grows
        // fourfold in the conversion below. The declared size is checked against the shown
        // format before a pixel is decoded, on the reduced path too.
        facts = QtFacts(reader);
        if (facts.Failure != PictureFailure::None)
            return Failed(facts.Failure, facts);
        const std::optional<QSize> fit = plan(facts);
        if (!fit)
            return declined();
        // Only JPEG's reader scales inside its decoder; others would decode in full and shrink.
        if (fit->isValid() && facts.Format == "jpeg" && facts.StoredSize.isValid()) {
            const QSize scaled = ReducedDecodeSize(facts.StoredSize, OrientedSize(*fit, facts.Orientation));
            if (scaled != facts.StoredSize) {
                reader.setScaledSize(scaled);
                reduced = true;
            }
        }
        if (!reader.read(&raw.Picture) || raw.Picture.isNull())
            return Failed(PictureFailure::Damaged, facts);
        raw.Orientation = facts.Orientation;
        const QColorSpace space = raw.Picture.colorSpace();
        if (facts.Format == "png") {
            // Qt makes a space up from a PNG's gamma its own way, and libpng another: the chunks
            // decide, alike for every PNG.
            if (file.File.seek(0))
                SetPngColour(raw, ReadPngChunks(file.File));
        } else if (space.isValid()) {
            raw.Space = space;
        } else if (!space.iccProfile().isEmpty()) {
            // Qt keeps a profile it cannot parse (a LUT-based one, say) in an invalid space.
            raw.Icc = space.iccProfile();
        } else if (file.File.seek(0)) {
            raw.Icc = EmbeddedIccProfile(file.File, facts.Format);
        }
    }
    if (!FitsAllocationLimit(raw.Picture.size()))
        return Failed(PictureFailure::TooLarge, facts);

    DecodedPicture result;
    QImage &picture = raw.Picture;
    if (raw.PngGamma > 0)
        ConvertPngGammaToSrgb(picture, raw.PngGamma);
    else if (raw.Space.isValid() || !raw.Icc.isEmpty())
        ConvertToSrgb(picture, raw.Space, raw.Icc);
    // In place: a new copy of a 24 MP picture costs forty times as much.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return Failed(PictureFailure::TooLarge, facts);
    OrientUpright(picture, raw.Orientation);
    if (picture.isNull())
        return Failed(PictureFailure::TooLarge, facts);
    result.Picture = std::move(picture);
    result.Orientation = raw.Orientation;
    result.Reduced = reduced;
    result.FullSize = reduced && facts.UprightSize.isValid() ? facts.UprightSize : result.Picture.size();
    result.Facts = facts;
    return result;
}

} // namespace

QImage LoadPicture(const QString &path)
{
    return DecodePicture(path).Picture;
}

QStringList SupportedPictureSuffixes()
{
    QStringList suffixes;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        suffixes += QString::fromLatin1(format).toLower();
    for (const ForeignReader &reader : ForeignReaders())
        suffixes += reader.Suffixes;
    suffixes.removeDuplicates();
    return suffixes;
}

QStringList SupportedPictureMimeTypes()
{
    QStringList types;
    const QList<QByteArray> mimeTypes = QImageReader::supportedMimeTypes();
    for (const QByteArray &type : mimeTypes)
        types += QString::fromLatin1(type);
    for (const ForeignReader &reader : ForeignReaders())
        types += reader.MimeTypes;
    types.removeDuplicates();
    return types;
}

QImage NewPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // Refuse what loading would refuse too, rather than fail inside the allocator.
    if (!FitsAllocationLimit(QSize(width, height)))
        return {};
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    return picture;
}

void RotateFlipPicture(QImage &picture, RotateFlip how)
{
    if (picture.isNull())
        return;
    switch (how) {
    case RotateFlip::Rotate90:
        picture = picture.transformed(QTransform().rotate(90));
        break;
    case RotateFlip::Rotate180:
        picture.mirror(true, true);
        break;
    case RotateFlip::Rotate270:
        picture = picture.transformed(QTransform().rotate(270));
        break;
    case RotateFlip::FlipX:
        picture.mirror(true, false);
        break;
    case RotateFlip::FlipY:
        picture.mirror(false, true);
        break;
    }
}

} // namespace orrelin
