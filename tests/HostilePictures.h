// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace orrelin::test {

// What loading a hostile picture file may give.
enum class PictureOutcome {
    Shows,       // the picture, at its size
    Empty,       // the empty picture
    ShowsOrEmpty // either: a decoder may show what it could read of a broken file
};

// One hostile picture: a file written into a folder by Write, which returns its path.
struct HostilePicture {
    const char *Name;
    std::function<QString(const QString &folder)> Write;
    PictureOutcome Outcome;
    QSize Size; // the size shown when the picture shows
};

// Pictures that are broken, disguised, huge, tiny or not files at all, each small on disk.
[[nodiscard]] std::vector<HostilePicture> HostilePictures();

// A PNG file of width x height in greyscale of the given bit depth whose pixel rows are all
// zero; with truncateRows >= 0 the compressed data ends after that many rows. Written by
// streaming, so a picture of billions of pixels costs only its compressed size.
[[nodiscard]] QByteArray ZeroPng(quint32 width, quint32 height, int bitDepth, qint64 truncateRows = -1);

// The highest resident memory this process has had so far, in megabytes.
[[nodiscard]] qint64 PeakResidentMB();

} // namespace orrelin::test
