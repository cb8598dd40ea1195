// SPDX-License-Identifier: MIT
#include "platform/LayeredForm.h"

#include <QPainter>

#include <vector>

namespace orrelin {

QRegion OpaqueRegion(const QImage &source)
{
    if (source.isNull())
        return {};
    const QImage picture =
        source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows with the same runs share one band, which keeps the region small for skin shapes.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> runs, previousRuns;
    size_t bandStart = 0;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        runs.clear();
        for (int x = 0; x < width;) {
            while (x < width && qAlpha(row[x]) == 0)
                ++x;
            const int start = x;
            while (x < width && qAlpha(row[x]) != 0)
                ++x;
            if (x > start)
                runs.emplace_back(start, x - start);
        }
        if (y > 0 && runs == previousRuns && !runs.empty()) {
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setHeight(rects[i].height() + 1);
            continue;
        }
        bandStart = rects.size();
        for (const auto &[x, w] : runs)
            rects.emplace_back(x, y, w, 1);
        previousRuns.swap(runs);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

LayeredForm::LayeredForm(QWidget *owner) : Form(owner)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LayeredForm::PushLayered(const QImage &picture, int constantAlpha)
{
    Picture = picture;
    ConstantAlpha = constantAlpha & 0xFF;
    Shape = OpaqueRegion(Picture);
    // The group window's shape is cut from this: without a compositing manager alpha cannot
    // show, but the outline still is.
    if (!Shape.isEmpty())
        setMask(Shape);
    ApplyBounds(QRect(Left(), Top(), Picture.width(), Picture.height()));
    SyncNative();
    update();
}

void LayeredForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(ConstantAlpha / 255.0);
    painter.drawImage(0, 0, Picture);
}

} // namespace orrelin
