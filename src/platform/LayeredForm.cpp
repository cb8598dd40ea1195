// SPDX-License-Identifier: MIT
#include "platform/LayeredForm.h"

#include "platform/CompositorWatch.h"
#include "platform/FormGroup.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace orrelin {

// Turns a picture with alpha into the outline a form is cut to and the image it paints. A new
// picture and a change of compositing take the same path: CutShape derives the region and, without
// compositing, an opaque copy from the stored pictures, then SyncNative and update pass the result
// on. Painting only picks among these prepared images, so the pictures and the compositing state
// must be set before CutShape runs.
QRegion OpaqueRegion(const QImage &source, int minAlpha)
{
    minAlpha = std::clamp(minAlpha, 1, 255);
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
            while (x < width && qAlpha(row[x]) < minAlpha)
                ++x;
            const int start = x;
            while (x < width && qAlpha(row[x]) >= minAlpha)
                ++x;
            if (x > start)
                runs.emplace_back(start, x - start);
        }
        // A row equal to the one above makes the band's rectangles taller: three rows with the run
        // (2, 5) end as one rectangle at x 2, 5 wide and 3 high. An empty row has no rectangles to
        // stretch.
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
    // setRects needs rectangles in bands, top to bottom and left to right without touching; the
    // scan yields them in that order.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

QImage OpaqueCopy(const QImage &picture, const QImage &dense)
{
    if (picture.isNull())
        return {};
    if (!dense.isNull()) {
        QImage under =
            OpaqueCopy(picture).scaled(dense.size()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // With equal ratios, drawing at 0,0 maps dense pixel for pixel onto the scaled picture.
        under.setDevicePixelRatio(dense.devicePixelRatio());
        QPainter painter(&under);
        painter.drawImage(0, 0, dense);
        painter.end();
        return OpaqueCopy(under);
    }
    // Unpremultiplied first, so that raising alpha keeps the full colour: a premultiplied red of
    // 128 at alpha 128 becomes 255, not a dark 128.
    QImage opaque = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return opaque;
}

LayeredForm::LayeredForm(QWidget *owner) : Form(owner)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    const CompositorWatch &compositor = Group().Compositor();
    // Changed reports only later changes, so the present state is read here.
    Composited = compositor.Running();
    connect(&compositor, &CompositorWatch::Changed, this, &LayeredForm::UseCompositing);
}

void LayeredForm::PushLayered(const QImage &picture, int constantAlpha, const QImage &dense)
{
    Picture = picture;
    Dense = dense;
    // Keeps the low byte, so the opacity in paintEvent stays between 0 and 1.
    ConstantAlpha = constantAlpha & 0xFF;
    CutShape();
    ApplyBounds(QRect(Left(), Top(), Picture.width(), Picture.height()));
    SyncNative();
    update();
}

void LayeredForm::UseCompositing(bool composited)
{
    if (composited == Composited)
        return;
    Composited = composited;
    CutShape();
    SyncNative();
    update();
}

void LayeredForm::CutShape()
{
    // With compositing, every pixel that is not fully transparent belongs to the shape.
    Shape = OpaqueRegion(Picture, Composited ? 1 : HalfAlpha);
    Opaque = Composited ? QImage() : OpaqueCopy(Picture, Dense);
    // The group window's shape is cut from this: without a compositing manager alpha cannot
    // show, but the outline still is.
    if (!Shape.isEmpty())
        setMask(Shape);
}

void LayeredForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!Composited) {
        // Nothing would blend a constant alpha either: the window would only go dark.
        painter.drawImage(0, 0, Opaque);
        return;
    }
    painter.setOpacity(ConstantAlpha / 255.0);
    painter.drawImage(0, 0, Dense.isNull() ? Picture : Dense);
}

} // namespace orrelin
