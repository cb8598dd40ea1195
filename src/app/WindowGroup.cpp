// SPDX-License-Identifier: MIT
#include "app/WindowGroup.h"

#include "platform/Form.h"

#include <algorithm>
#include <cmath>

namespace orrelin {

namespace {

// Skin sizes can be anything a file holds; sums are made wide and kept within int.
QRect Rect(qint64 left, qint64 top, qint64 width, qint64 height)
{
    return SafeRect(left, top, width, height);
}

} // namespace

GroupRects GroupRectsFor(const QRect &middle, const FrameSizes &f, std::optional<int> titleTop)
{
    const qint64 x = middle.x(), y = middle.y(), w = middle.width(), h = middle.height();
    const qint64 l = f.Left, r = f.Right, t = f.Top, b = f.Bottom;
    GroupRects g;
    g.Top = Rect(x - l, titleTop ? qint64(*titleTop) : y - t, l + w + r, t);
    g.Middle = Rect(x, y, w, h);
    g.Bottom = Rect(x, y + h, w, b);
    g.Right = Rect(x + w, y, r, h + b);
    g.Left = Rect(x - l, y, l, h + b);
    return g;
}

QSize PictureInPoints(QSize pixels, double ratio)
{
    if (!(ratio > 1))
        return pixels;
    const auto side = [ratio](int n) { return n <= 0 ? n : std::max(1, int(std::lround(n / ratio))); };
    return QSize(side(pixels.width()), side(pixels.height()));
}

QSize FitToScreen(QSize picture, QSize screen, const FrameSizes &f, double ratio)
{
    const QSize points = PictureInPoints(picture, ratio);
    qint64 w = points.width(), h = points.height();
    const qint64 horizontal = qint64(f.Left) + f.Right, vertical = qint64(f.Top) + f.Bottom;
    while (horizontal + w > screen.width() || vertical + h > screen.height()) {
        if (w == 0 && h == 0)
            break; // the frames alone do not fit: halving can go no further
        w /= 2;
        h /= 2;
    }
    return QSize(int(w), int(h));
}

} // namespace orrelin
