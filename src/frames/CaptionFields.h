// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

namespace orrelin {

// What a caption's fields are filled from: the picture shown and where it stands.
struct CaptionFacts {
    QString Name;        // the file's name without its folder
    int Index = 0;       // its place among the pictures stepped through, from 1; 0 when unknown
    int Count = 0;       // how many pictures are stepped through; 0 when unknown
    QSize Size;          // the picture's own size, as turned or cropped
    int ZoomPercent = 0; // the shown scale: 100 is one picture pixel per screen pixel
    bool Edited = false; // turned, mirrored or cropped since it was opened

    friend bool operator==(const CaptionFacts &, const CaptionFacts &) = default;
};

// The skin's caption text with its fields filled in from facts: {name}, {index}, {count},
// {width}, {height}, {zoom} (a number) and {edited} ("•" or nothing); an unknown index or count
// shows "?". "{{" and "}}" give a brace; everything else, an unknown field too, stays as written.
// With no picture (facts none), a text that names a field gives idle instead: bare
// punctuation around empty fields says nothing.
[[nodiscard]] QString FillCaption(const QString &text, const std::optional<CaptionFacts> &facts,
                                  const QString &idle);

// Whether text names {index} or {count}, the facts that cost a read of the folder.
[[nodiscard]] bool CaptionNamesPlace(const QString &text);

// The shown scale in percent, rounded: panel pixels per pixel of the picture's own size
// (ownSize) when source, a rectangle of a copy picture pixels in size, fills a panel. The
// smaller of the two directions counts; 0 when any of the sizes is empty.
[[nodiscard]] int ShownZoomPercent(QSize panel, const QRectF &source, QSize picture, QSize ownSize);

} // namespace orrelin
