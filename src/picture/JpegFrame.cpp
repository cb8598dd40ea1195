// SPDX-License-Identifier: MIT
#include "picture/JpegFrame.h"

#include <QByteArray>

namespace orrelin {

JpegFrame ReadJpegFrame(QIODevice &file)
{
    if (file.read(2) != QByteArray::fromHex("ffd8"))
        return {};
    for (;;) {
        QByteArray marker = file.read(2);
        // Any number of fill bytes may come before a marker.
        while (marker.size() == 2 && quint8(marker[0]) == 0xFF && quint8(marker[1]) == 0xFF)
            marker = QByteArray(1, char(0xFF)) + file.read(1);
        if (marker.size() < 2 || quint8(marker[0]) != 0xFF)
            return {};
        const int type = quint8(marker[1]);
        if (type == 0xD8 || type == 0x01 || (type >= 0xD0 && type <= 0xD7))
            continue; // markers without a length
        if (type == 0xDA || type == 0xD9)
            return {}; // a scan or the end before any frame header
        const QByteArray length = file.read(2);
        if (length.size() < 2)
            return {};
        const int bytes = (quint8(length[0]) << 8) | quint8(length[1]);
        if (bytes < 2)
            return {};
        const bool isFrame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (!isFrame) {
            if (!file.seek(file.pos() + bytes - 2))
                return {};
            continue;
        }
        const QByteArray body = file.read(6);
        if (body.size() < 6)
            return {};
        JpegFrame frame;
        const int height = (quint8(body[1]) << 8) | quint8(body[2]);
        const int width = (quint8(body[3]) << 8) | quint8(body[4]);
        frame.Size = QSize(width, height);
        frame.Components = quint8(body[5]);
        frame.Progressive = type == 0xC2 || type == 0xC6 || type == 0xCA || type == 0xCE;
        frame.Arithmetic = type >= 0xC9;
        return frame;
    }
}

bool JpegCanHold(const JpegFrame &frame, qint64 fileBytes)
{
    // Arithmetic coding can spend far less than a bit on a block of flat colour: no bound holds.
    if (frame.Arithmetic || frame.Size.isEmpty())
        return true;
    const qint64 blocks = qint64((frame.Size.width() + 7) / 8) * ((frame.Size.height() + 7) / 8);
    const qint64 bitsPerBlock = frame.Progressive ? 1 : 2;
    return fileBytes * 8 >= blocks * bitsPerBlock;
}

} // namespace orrelin
