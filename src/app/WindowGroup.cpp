// SPDX-License-Identifier: MIT
#include "app/WindowGroup.h"

#include "platform/Form.h"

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

QSize FitToScreen(QSize picture, QSize screen, const FrameSizes &f)
{
    qint64 w = picture.width(), h = picture.height();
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
