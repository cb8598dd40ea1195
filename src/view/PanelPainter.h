// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace orrelin {

// Halved copies of one picture (1/2, 1/4 ...), made on first need, so that a view that shrinks
// the picture samples a copy near the panel's size: smooth stretching then stays cheap and
// shows no moire. The copies follow the picture through its cache key.
class PictureLevels {
public:
    // The copy to stretch when the picture is shown at scale (panel pixels per picture pixel,
    // along the axis that shrinks least), and its size relative to the picture.
    struct Level {
        const QImage *Picture = nullptr;
        double ScaleX = 1;
        double ScaleY = 1;
    };
    [[nodiscard]] Level For(const QImage &picture, double scale);

    void Clear();
    // Takes halves made with picture where it was decoded (HalvesDownTo), as if made here.
    void Adopt(const QImage &picture, std::vector<QImage> halves);
    // The copies made of picture so far, handed over; none when they are of another picture.
    [[nodiscard]] std::vector<QImage> Release(const QImage &picture);

private:
    qint64 Key = 0;
    std::vector<QImage> Halved;
};

// What the panel shows at one moment.
struct PanelView {
    QSize Panel;                     // the panel's size in screen points
    double Ratio = 1;                // device pixels per point, where the panel shows
    QColor Background = Qt::white;   // drawn opaque
    const QImage *Picture = nullptr; // none: only the background (and the selection)
    QRectF Source;                   // the part of the picture stretched over the panel
    std::optional<QRectF> Selection; // a normalised selection in panel pixels, if any
    QString Message;                 // a short word to the user over the picture, if any
};

// Paints the panel: the background, the source rectangle of the picture stretched over the
// whole panel, and the selection's darkening overlay with its outline.
void PaintPanel(QPainter &painter, const PanelView &view, PictureLevels &levels);

// A message in a dark box across the lower part of the panel, elided to the panel's width.
void PaintPanelMessage(QPainter &painter, const QRectF &panel, const QString &message);

// The darkened panel around selection (panel pixels) and the selection's outline.
void PaintSelectionOverlay(QPainter &painter, const QRectF &panel, const QRectF &selection);

// The panel painted into a new picture of the panel's size.
[[nodiscard]] QImage ComposePanel(const PanelView &view, PictureLevels &levels);

// Exactly what the panel shows of the picture inside selection (a normalised rectangle in panel
// points), at the panel's device pixels, without background or overlay: transparent where the
// picture does not reach and outside the panel. Its size is CropSize of selection in device pixels.
[[nodiscard]] QImage CropPanel(const PanelView &view, const QRectF &selection, PictureLevels &levels);

} // namespace orrelin
