// SPDX-License-Identifier: MIT
#include "view/PanelPainter.h"

#include "picture/Halves.h"
#include "picture/Picture.h"
#include "view/ViewRules.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orrelin {

namespace {

// Stretches source of picture over target through the halved copy that suits the scale, so
// painting and cropping sample exactly the same pixels. Where that is one picture pixel per
// device pixel, as at a picture's own size on any screen, the pixels are copied as they are:
// a stretch by a scale that only rounding keeps from 1 would blur them.
void DrawStretched(QPainter &painter, const QImage &picture, const QRectF &source, const QRectF &target,
                   PictureLevels &levels)
{
    if (picture.isNull() || !(source.width() > 0) || !(source.height() > 0))
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QTransform toDevice = painter.worldTransform() * QTransform::fromScale(ratio, ratio);
    const QRectF onDevice = toDevice.mapRect(target);
    if (toDevice.type() <= QTransform::TxScale && std::abs(onDevice.width() - source.width()) < 1 &&
        std::abs(onDevice.height() - source.height()) < 1) {
        painter.save();
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.drawImage(onDevice.topLeft().toPoint(), picture,
                          QRect(source.topLeft().toPoint(), onDevice.size().toSize()));
        painter.restore();
        return;
    }
    const double scale = std::max(onDevice.width() / source.width(), onDevice.height() / source.height());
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

void PictureLevels::Adopt(const QImage &picture, std::vector<QImage> halves)
{
    Halved = std::move(halves);
    Key = picture.cacheKey();
}

std::vector<QImage> PictureLevels::Release(const QImage &picture)
{
    if (picture.cacheKey() != Key)
        return {};
    Key = 0;
    return std::exchange(Halved, {});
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
    if (!view.Message.isEmpty())
        PaintPanelMessage(painter, panel, view.Message);
}

void PaintPanelMessage(QPainter &painter, const QRectF &panel, const QString &message)
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double margin = 8;
    const QString text =
        metrics.elidedText(message, Qt::ElideMiddle, std::max(panel.width() - 4 * margin, 0.0));
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    QRectF box(0, 0, textSize.width() + 2 * margin, textSize.height() + 2 * margin);
    // Low in the panel, where it hides the least of a picture's subject.
    box.moveCenter(QPointF(panel.center().x(), panel.bottom() - std::min(panel.height() / 4, 40.0)));
    box = box.intersected(panel);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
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
    const double ratio = view.Ratio > 0 ? view.Ratio : 1.0;
    const QRectF onDevice(selection.topLeft() * ratio, selection.size() * ratio);
    const QSize size = CropSize(onDevice);
    QImage cropped = NewPicture(size.width(), size.height());
    if (cropped.isNull() || !view.Picture)
        return cropped;
    // The picture is stretched over a transparent panel-sized copy first: stretching it straight
    // into the crop, shifted sideways, samples it a shade differently from the panel's paint.
    const QSize panel = (QSizeF(view.Panel) * ratio).toSize();
    QImage shown = NewPicture(panel.width(), panel.height());
    if (shown.isNull())
        return cropped;
    shown.setDevicePixelRatio(ratio);
    {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawStretched(painter, *view.Picture, view.Source, QRectF(QPointF(0, 0), view.Panel), levels);
    }
    shown.setDevicePixelRatio(1);
    QPainter painter(&cropped);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(-onDevice.x(), -onDevice.y()), shown);
    return cropped;
}

} // namespace orrelin
