// SPDX-License-Identifier: MIT
#include "view/PanelPainter.h"

#include "picture/Picture.h"
#include "view/ViewRules.h"

#include <QPainter>
#include <QPainterPath>

namespace orrelin {

namespace {

// Stretches source of picture over target through the halved copy that suits the scale, so
// painting and cropping sample exactly the same pixels.
void DrawStretched(QPainter &painter, const QImage &picture, const QRectF &source, const QRectF &target,
                   PictureLevels &levels)
{
    if (picture.isNull() || !(source.width() > 0) || !(source.height() > 0))
        return;
    const double scale = std::max(target.width() / source.width(), target.height() / source.height());
    const PictureLevels::Level level = levels.For(picture, scale);
    const QRectF levelSource(source.x() * level.ScaleX, source.y() * level.ScaleY,
                             source.width() * level.ScaleX, source.height() * level.ScaleY);
    painter.drawImage(target, *level.Picture, levelSource);
}

} // namespace

void PaintSelectionOverlay(QPainter &painter, const QRectF &panel, const QRectF &selection)
{
    const QColor shade(10, 10, 10, 200);
    const QPen outline(QColor(100, 100, 255, 220), 2.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A selection on whole pixels, as the mouse draws it, darkens whole pixels: four plain
    // rectangles cover what an anti-aliased path over the whole panel would, many times faster.
    const QRect whole = selection.toRect();
    if (QRectF(whole) == selection) {
        const QRegion shaded = QRegion(panel.toAlignedRect()).subtracted(QRegion(whole));
        for (const QRect &rect : shaded)
            painter.fillRect(rect, shade);
        // The panel's own outline lies a pixel outside it and draws nothing there.
        painter.strokePath(
            [&] {
                QPainterPath path;
                path.addRect(selection);
                return path;
            }(),
            outline);
        painter.restore();
        return;
    }
    // Odd-even filling leaves the selection as a clear hole in the darkened panel.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(panel.adjusted(-1, -1, 1, 1));
    path.addRect(selection);
    painter.fillPath(path, shade);
    painter.strokePath(path, outline);
    painter.restore();
}

QImage HalvePicture(const QImage &picture)
{
    const int width = picture.width() / 2;
    const int height = picture.height() / 2;
    if (width < 1 || height < 1)
        return {};
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage half(width, height, QImage::Format_ARGB32_Premultiplied);
    if (half.isNull())
        return {};
    // Two channels at a time: four 8-bit values summed stay within their 16-bit lane.
    constexpr quint32 Lanes = 0x00FF00FF;
    constexpr quint32 Round = 0x00020002;
    for (int y = 0; y < height; ++y) {
        const auto *upper = reinterpret_cast<const quint32 *>(picture.constScanLine(2 * y));
        const auto *lower = reinterpret_cast<const quint32 *>(picture.constScanLine(2 * y + 1));
        auto *out = reinterpret_cast<quint32 *>(half.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 a = upper[2 * qsizetype(x)];
            const quint32 b = upper[2 * qsizetype(x) + 1];
            const quint32 c = lower[2 * qsizetype(x)];
            const quint32 d = lower[2 * qsizetype(x) + 1];
            const quint32 rb = (a & Lanes) + (b & Lanes) + (c & Lanes) + (d & Lanes) + Round;
            const quint32 ag =
                ((a >> 8) & Lanes) + ((b >> 8) & Lanes) + ((c >> 8) & Lanes) + ((d >> 8) & Lanes) + Round;
            out[x] = ((rb >> 2) & Lanes) | (((ag >> 2) & Lanes) << 8);
        }
    }
    return half;
}

PictureLevels::Level PictureLevels::For(const QImage &picture, double scale)
{
    if (picture.cacheKey() != Key) {
        Halved.clear();
        Key = picture.cacheKey();
    }
    // The smallest copy still at least as large as what the panel shows of it.
    std::size_t wanted = 0;
    for (double s = scale; s * 2 <= 1 && s > 0; s *= 2)
        ++wanted;
    while (Halved.size() < wanted) {
        QImage half = HalvePicture(Halved.empty() ? picture : Halved.back());
        if (half.isNull())
            break;
        Halved.push_back(std::move(half));
    }
    const std::size_t level = std::min(wanted, Halved.size());
    if (level == 0)
        return {&picture, 1, 1};
    const QImage &copy = Halved[level - 1];
    return {&copy, double(copy.width()) / picture.width(), double(copy.height()) / picture.height()};
}

void PictureLevels::Clear()
{
    Halved.clear();
    Key = 0;
}

void PaintPanel(QPainter &painter, const PanelView &view, PictureLevels &levels)
{
    const QRectF panel(0, 0, view.Panel.width(), view.Panel.height());
    QColor background = view.Background;
    background.setAlpha(255);
    painter.fillRect(panel, background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (view.Picture)
        DrawStretched(painter, *view.Picture, view.Source, panel, levels);
    if (view.Selection)
        PaintSelectionOverlay(painter, panel, *view.Selection);
}

QImage ComposePanel(const PanelView &view, PictureLevels &levels)
{
    QImage composed(view.Panel, QImage::Format_ARGB32_Premultiplied);
    if (composed.isNull())
        return {};
    QPainter painter(&composed);
    PaintPanel(painter, view, levels);
    return composed;
}

QImage CropPanel(const PanelView &view, const QRectF &selection, PictureLevels &levels)
{
    const QSize size = CropSize(selection);
    QImage cropped = NewPicture(size.width(), size.height());
    if (cropped.isNull() || !view.Picture)
        return cropped;
    // The picture is stretched over a transparent panel-sized copy first: stretching it straight
    // into the crop, shifted sideways, samples it a shade differently from the panel's paint.
    QImage shown = NewPicture(view.Panel.width(), view.Panel.height());
    if (shown.isNull())
        return cropped;
    {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawStretched(painter, *view.Picture, view.Source, QRectF(QPointF(0, 0), view.Panel), levels);
    }
    QPainter painter(&cropped);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(-selection.x(), -selection.y()), shown);
    return cropped;
}

} // namespace orrelin
