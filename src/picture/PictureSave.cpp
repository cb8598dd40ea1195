// SPDX-License-Identifier: MIT
#include "picture/PictureSave.h"

#include "platform/AtomicWrite.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace orrelin {

namespace {

int Quarter(int quarters)
{
    return ((quarters % 4) + 4) % 4;
}

// The upright size of the JPEG in bytes, after its own orientation; invalid when unreadable.
QSize DecodedSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return {};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

// The lossless way, when the picture shown is the file's own pixels only turned; none otherwise.
std::optional<QByteArray> LosslessJpeg(const SaveRequest &request)
{
    if (request.Edits.Cropped || request.Format != "jpeg")
        return std::nullopt;
    const PictureFacts facts = ReadPictureFacts(request.Source);
    if (facts.Format != "jpeg")
        return std::nullopt;
    QFile file;
    if (!OpenForReading(file, request.Source))
        return std::nullopt;
    const QByteArray source = file.readAll();
    const PictureTurn turn = Composed(TurnOfOrientation(facts.Orientation), request.Edits.Turn);
    std::optional<QByteArray> turned = TurnJpegLosslessly(source, turn);
    if (!turned)
        return std::nullopt;
    ResetJpegOrientation(*turned);
    // The file may have changed since it was shown; then what is shown is what is saved.
    if (DecodedSize(*turned) != request.Shown.size())
        return std::nullopt;
    return turned;
}

} // namespace

PictureTurn Composed(PictureTurn before, PictureTurn after)
{
    // A mirror after a turn is the opposite turn after the mirror.
    if (after.Mirrored)
        return {!before.Mirrored, Quarter(after.Quarters - before.Quarters)};
    return {before.Mirrored, Quarter(after.Quarters + before.Quarters)};
}

PictureTurn TurnedFurther(PictureTurn before, RotateFlip how)
{
    switch (how) {
    case RotateFlip::Rotate90:
        return Composed(before, {false, 1});
    case RotateFlip::Rotate180:
        return Composed(before, {false, 2});
    case RotateFlip::Rotate270:
        return Composed(before, {false, 3});
    case RotateFlip::FlipX:
        return Composed(before, {true, 0});
    case RotateFlip::FlipY:
        // Top to bottom is left to right and a half turn.
        return Composed(before, {true, 2});
    }
    return before;
}

PictureTurn TurnOfOrientation(int orientation)
{
    switch (orientation) {
    case 2:
        return {true, 0};
    case 3:
        return {false, 2};
    case 4:
        return {true, 2};
    case 5:
        return {true, 3};
    case 6:
        return {false, 1};
    case 7:
        return {true, 1};
    case 8:
        return {false, 3};
    default:
        return {};
    }
}

QStringList WritableFormats()
{
    QStringList formats;
    const QList<QByteArray> supported = QImageWriter::supportedImageFormats();
    for (const QByteArray &format : supported)
        formats.append(QString::fromLatin1(format).toLower());
    return formats;
}

std::optional<QByteArray> WritableFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() || !WritableFormats().contains(suffix))
        return std::nullopt;
    // Qt's writers know the same format by several names; the saving knows one.
    if (suffix == u"jpg" || suffix == u"jpe")
        return QByteArray("jpeg");
    if (suffix == u"tif")
        return QByteArray("tiff");
    return suffix.toLatin1();
}

QString ProposedSaveName(const QString &source)
{
    QString name = SplitPicturePath(source).Name;
    if (WritableFormatOf(name))
        return name;
    const QString suffix = QFileInfo(name).suffix();
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    return base + QStringLiteral(".png");
}

QByteArray EncodePicture(const QImage &picture, const QByteArray &format)
{
    QImage image = picture;
    if (format == "jpeg" && image.hasAlphaChannel()) {
        // JPEG holds no transparency; white under it is what a page would show.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.setColorSpace(image.colorSpace());
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    } else if (image.format() == QImage::Format_ARGB32_Premultiplied) {
        // Writers store straight alpha; converting here keeps the edge colours of soft pixels.
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg" || format == "webp")
        writer.setQuality(92);
    if (!writer.write(image))
        return {};
    return bytes;
}

SaveResult SavePicture(const SaveRequest &request)
{
    const QString name = QFileInfo(PathForDisplay(request.Target)).fileName();
    if (request.Shown.isNull())
        return {QStringLiteral("Cannot save %1: there is no picture to save").arg(name)};
    SaveResult result;
    QByteArray bytes;
    if (std::optional<QByteArray> lossless = LosslessJpeg(request)) {
        bytes = std::move(*lossless);
        result.Lossless = true;
    } else {
        bytes = EncodePicture(request.Shown, request.Format);
    }
    if (bytes.isEmpty())
        return {QStringLiteral("Cannot save %1: the picture could not be encoded as %2")
                    .arg(name, QString::fromLatin1(request.Format).toUpper())};
    const QString error = WriteFileAtomically(request.Target, bytes,
                                              request.Replace ? ExistingFile::Replace : ExistingFile::Keep);
    if (!error.isEmpty())
        return {QStringLiteral("Cannot save %1: %2").arg(name, error)};
    return result;
}

} // namespace orrelin
