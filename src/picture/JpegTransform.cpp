// SPDX-License-Identifier: MIT
// The lossless turn of a JPEG through TurboJPEG, and the orientation edit of its EXIF block.
#include "picture/PictureSave.h"
#include "platform/SharedLibrary.h"

#include <cstdint>
#include <memory>
#include <turbojpeg.h>

namespace orrelin {

namespace {

// The library is opened at the first save of a turned JPEG, not at every start of the program.
#define ORRELIN_TURBOJPEG_FUNCTIONS(F)                                                                       \
    F(tjInitTransform)                                                                                       \
    F(tjTransform)                                                                                           \
    F(tjDestroy)                                                                                             \
    F(tjFree)

struct TurboJpeg {
    static constexpr const char *Soname = ORRELIN_TURBOJPEG_SONAME;
    ORRELIN_FUNCTION_TABLE(ORRELIN_TURBOJPEG_FUNCTIONS)
};

int TransformOf(PictureTurn turn)
{
    static constexpr int plain[] = {TJXOP_NONE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270};
    // Mirrored left to right, then turned: the same quarters of TurboJPEG's own names.
    static constexpr int mirrored[] = {TJXOP_HFLIP, TJXOP_TRANSVERSE, TJXOP_VFLIP, TJXOP_TRANSPOSE};
    const int quarters = ((turn.Quarters % 4) + 4) % 4;
    return turn.Mirrored ? mirrored[quarters] : plain[quarters];
}

// Reads and writes the numbers of a TIFF structure in its own byte order, within its bytes.
class TiffBytes {
public:
    TiffBytes(unsigned char *data, qsizetype size) : Data(data), Size(size) {}

    [[nodiscard]] bool Valid() const
    {
        return Size >= 8 && ((Data[0] == 'I' && Data[1] == 'I') || (Data[0] == 'M' && Data[1] == 'M')) &&
               Read16(2) == 42;
    }
    [[nodiscard]] bool Holds(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= Size && length <= Size - offset;
    }
    [[nodiscard]] uint32_t Read16(qsizetype at) const
    {
        return Little() ? Data[at] | (Data[at + 1] << 8) : (Data[at] << 8) | Data[at + 1];
    }
    [[nodiscard]] uint32_t Read32(qsizetype at) const
    {
        return Little() ? Read16(at) | (Read16(at + 2) << 16) : (Read16(at) << 16) | Read16(at + 2);
    }
    void Write16(qsizetype at, uint32_t value)
    {
        Data[at + (Little() ? 0 : 1)] = static_cast<unsigned char>(value & 0xff);
        Data[at + (Little() ? 1 : 0)] = static_cast<unsigned char>(value >> 8);
    }

private:
    [[nodiscard]] bool Little() const { return Data[0] == 'I'; }
    unsigned char *Data;
    qsizetype Size;
};

// Sets the orientation tag of the first directory to 1; false when there is none to change.
bool ResetTiffOrientation(TiffBytes tiff)
{
    constexpr uint32_t OrientationTag = 0x0112;
    constexpr uint32_t ShortType = 3;
    if (!tiff.Valid())
        return false;
    const qint64 directory = tiff.Read32(4);
    if (!tiff.Holds(directory, 2))
        return false;
    const qint64 count = tiff.Read16(directory);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        if (!tiff.Holds(entry, 12))
            return false;
        if (tiff.Read16(entry) != OrientationTag)
            continue;
        if (tiff.Read16(entry + 2) != ShortType || tiff.Read32(entry + 4) < 1 || tiff.Read16(entry + 8) == 1)
            return false;
        tiff.Write16(entry + 8, 1);
        return true;
    }
    return false;
}

} // namespace

bool ResetJpegOrientation(QByteArray &jpeg)
{
    auto *bytes = reinterpret_cast<unsigned char *>(jpeg.data());
    const qsizetype size = jpeg.size();
    if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8)
        return false;
    bool changed = false;
    qsizetype at = 2;
    while (at + 4 <= size && bytes[at] == 0xff) {
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xff) { // a fill byte before the marker
            ++at;
            continue;
        }
        // The scan starts, or the file ends: EXIF comes before.
        if (marker == 0xda || marker == 0xd9)
            break;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { // no length follows these
            at += 2;
            continue;
        }
        const qsizetype length = (bytes[at + 2] << 8) | bytes[at + 3];
        if (length < 2 || length > size - at - 2)
            break;
        static constexpr unsigned char ExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
        const qsizetype prefix = sizeof ExifPrefix;
        if (marker == 0xe1 && length - 2 >= prefix &&
            std::equal(std::begin(ExifPrefix), std::end(ExifPrefix), bytes + at + 4))
            changed =
                ResetTiffOrientation(TiffBytes(bytes + at + 4 + prefix, length - 2 - prefix)) || changed;
        at += 2 + length;
    }
    return changed;
}

std::optional<QByteArray> TurnJpegLosslessly(const QByteArray &jpeg, PictureTurn turn)
{
    const TurboJpeg *tj = LibraryFunctions<TurboJpeg>();
    if (!tj || jpeg.isEmpty())
        return std::nullopt;
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tj->tjInitTransform(), tj->tjDestroy);
    if (!handle)
        return std::nullopt;
    tjtransform transform{};
    transform.op = TransformOf(turn);
    // PERFECT refuses a turn that would trim the partial blocks at an edge; the caller then
    // encodes the decoded picture instead, which keeps every pixel. Markers are copied as they are.
    transform.options = TJXOPT_PERFECT;
    unsigned char *output = nullptr;
    unsigned long outputSize = 0;
    const int failed =
        tj->tjTransform(handle.get(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                        static_cast<unsigned long>(jpeg.size()), 1, &output, &outputSize, &transform, 0);
    const std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(output, tj->tjFree);
    if (failed != 0 || !output || outputSize == 0)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(output), static_cast<qsizetype>(outputSize));
}

} // namespace orrelin
