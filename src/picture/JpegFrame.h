// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>
#include <QSize>

namespace orrelin {

// What a JPEG's frame header declares.
struct JpegFrame {
    QSize Size; // invalid when no frame header was found
    int Components = 0;
    bool Progressive = false; // its scans refine the whole picture, held in memory as coefficients
    bool Arithmetic = false;  // arithmetic rather than Huffman coded
};

// The frame header of the JPEG file, read from its start up to the frame header.
[[nodiscard]] JpegFrame ReadJpegFrame(QIODevice &file);

// Whether fileBytes bytes can hold the pixels frame declares. Every 8 x 8 block of a Huffman
// coded JPEG costs at least one bit in each scan that reaches it, its DC code, and a sequential
// one a second for the end of its AC codes; a file short of that is damaged, not a picture.
[[nodiscard]] bool JpegCanHold(const JpegFrame &frame, qint64 fileBytes);

} // namespace orrelin
