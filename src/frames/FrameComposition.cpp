// SPDX-License-Identifier: MIT
#include "frames/FrameComposition.h"

#include <QBrush>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <limits>
#include <vector>

namespace orrelin {

namespace {

int SaturatedSum(qint64 a, qint64 b)
{
    return int(std::clamp<qint64>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Where a run of length extent starts in a space of length room, for an alignment code.
qreal AlignedStart(qreal start, qreal room, qreal extent, int align)
{
    switch (align) {
    case 1:
        return start + (room - extent) / 2;
    case 2:
        return start + room - extent;
    default:
        return start;
    }
}

// Draws picture stretched into target, blended along the stretched side only: the painter's own
// smoothing would also blur the side that keeps its size. Target is in points; the picture keeps
// its own density.
void DrawStretched(QPainter &painter, const QRect &target, const QImage &picture)
{
    if (picture.isNull() || target.isEmpty())
        return;
    if (target.size() == PointSize(picture)) {
        painter.drawImage(target.topLeft(), picture);
        return;
    }
    const qreal ratio = picture.devicePixelRatio();
    QImage stretched = picture.scaled((QSizeF(target.size()) * ratio).toSize(), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    stretched.setDevicePixelRatio(ratio);
    painter.drawImage(target.topLeft(), stretched);
}

} // namespace

QSize PointSize(const QImage &picture)
{
    if (picture.devicePixelRatio() == 1)
        return picture.size();
    return picture.deviceIndependentSize().toSize();
}

QPoint ButtonOriginFor(const ButtonPlacement &placement, int width)
{
    qint64 anchor = 0;
    if (placement.Align == 1)
        anchor = width / 2; // integer division truncates toward zero, as the anchor must
    else if (placement.Align == 2)
        anchor = width;
    return {SaturatedSum(anchor, placement.X), placement.Y};
}

QRectF CaptionLayoutRect(const PercentRect &rect, int width, int height)
{
    const double w = width / 100.0;
    const double h = height / 100.0;
    return {w * rect.X, h * rect.Y, w * rect.Width, h * rect.Height};
}

std::optional<QFont> CaptionFont(const QString &family, int pixelSize, int styleBits)
{
    if (pixelSize <= 0 || family.isEmpty())
        return std::nullopt;
    // Qt would quietly substitute another family; a skin naming a font the system lacks gets
    // no caption instead of a surprise.
    const QStringList families = QFontDatabase::families();
    const auto found = std::find_if(families.begin(), families.end(), [&](const QString &installed) {
        return installed.compare(family, Qt::CaseInsensitive) == 0;
    });
    if (found == families.end())
        return std::nullopt;
    QFont font(*found);
    font.setPixelSize(pixelSize);
    font.setBold(styleBits & 1);
    font.setItalic(styleBits & 2);
    font.setUnderline(styleBits & 4);
    font.setStrikeOut(styleBits & 8);
    return font;
}

namespace {

// The caption as laid out in rect: its outline, how many lines it took and the horizontal extent
// of their line boxes.
struct CaptionLines {
    QPainterPath Path;
    int Count = 0;
    qreal Left = 0;
    qreal Right = 0;
};

CaptionLines LayOutCaption(const QString &text, const QFont &font, const QRectF &rect, int horAlign,
                           int verAlign, bool wrap = true)
{
    CaptionLines laid;
    if (text.isEmpty())
        return laid;

    const bool wraps = wrap && rect.width() > 0;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);

    struct Line {
        QString Text;
        qreal Top;
        qreal Ascent;
    };
    std::vector<Line> lines;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(wraps ? rect.width() : std::numeric_limits<int>::max() / 4.0);
        lines.push_back({text.mid(line.textStart(), line.textLength()), height, line.ascent()});
        height += line.height();
    }
    layout.endLayout();

    const QFontMetricsF metrics(font);
    const qreal roomHeight = std::max<qreal>(rect.height(), 0);
    const qreal roomWidth = std::max<qreal>(rect.width(), 0);
    const qreal top = AlignedStart(rect.y(), roomHeight, height, verAlign);
    laid.Count = int(lines.size());
    laid.Left = std::numeric_limits<qreal>::max();
    laid.Right = std::numeric_limits<qreal>::lowest();
    for (Line &line : lines) {
        // A space at a line break takes no room of its own.
        while (!line.Text.isEmpty() && line.Text.back().isSpace())
            line.Text.chop(1);
        if (line.Text.isEmpty())
            continue;
        const qreal advance = metrics.horizontalAdvance(line.Text);
        const qreal left = AlignedStart(rect.x(), roomWidth, advance, horAlign);
        laid.Left = std::min(laid.Left, left);
        laid.Right = std::max(laid.Right, left + advance);
        laid.Path.addText(QPointF(left, top + line.Top + line.Ascent), font, line.Text);
    }
    return laid;
}

// The caption's clip in a title bar of size: the layout rectangle in each direction in which
// it has room, the whole bar in the others.
QRectF CaptionClip(const QRectF &rect, QSize bar)
{
    QRectF clip(QPointF(0, 0), QSizeF(bar));
    if (rect.width() > 0) {
        clip.setLeft(std::max(clip.left(), rect.left()));
        clip.setRight(std::min(clip.right(), rect.right()));
    }
    if (rect.height() > 0) {
        clip.setTop(std::max(clip.top(), rect.top()));
        clip.setBottom(std::min(clip.bottom(), rect.bottom()));
    }
    return clip;
}

// The widest stretch of clip's columns that no button crossing its rows covers, kept a few
// pixels clear of the buttons; the leftmost of equals. Empty when there is none.
QRectF WidestFreeStretch(const QRectF &clip, const std::vector<QRect> &buttons)
{
    constexpr qreal clearance = 4;
    std::vector<std::pair<qreal, qreal>> taken;
    for (const QRect &button : buttons) {
        const QRectF b(button);
        if (!b.isEmpty() && b.bottom() > clip.top() && b.top() < clip.bottom())
            taken.emplace_back(b.left() - clearance, b.right() + clearance);
    }
    std::sort(taken.begin(), taken.end());
    qreal from = clip.left();
    QRectF widest;
    const auto offer = [&](qreal to) {
        if (to - from > widest.width())
            widest = QRectF(from, clip.top(), to - from, clip.height());
    };
    for (const auto &[left, right] : taken) {
        offer(std::min(left, clip.right()));
        from = std::max(from, right);
    }
    offer(clip.right());
    return widest;
}

} // namespace

QPainterPath CaptionPath(const QString &text, const QFont &font, const QRectF &rect, int horAlign,
                         int verAlign)
{
    return LayOutCaption(text, font, rect, horAlign, verAlign).Path;
}

FittedCaption FitCaption(const QString &text, const QFont &font, const QRectF &rect, QSize bar,
                         const std::vector<QRect> &buttons, int horAlign, int verAlign)
{
    FittedCaption fitted;
    const QRectF clip = CaptionClip(rect, bar);
    if (clip.isEmpty())
        return fitted;
    const CaptionLines laid = LayOutCaption(text, font, rect, horAlign, verAlign);
    const QRectF ink = laid.Path.boundingRect() & clip;
    const bool clearOfButtons = std::none_of(buttons.begin(), buttons.end(), [&](const QRect &button) {
        return !button.isEmpty() && ink.intersects(QRectF(button));
    });
    if (laid.Count <= 1 && laid.Left >= clip.left() && laid.Right <= clip.right() && clearOfButtons) {
        fitted.Path = laid.Path;
        fitted.Clip = clip;
        fitted.Text = text;
        return fitted;
    }

    // One line, shortened with an ellipsis to the widest room the buttons leave, aligned there.
    const QRectF room = WidestFreeStretch(clip, buttons);
    if (room.isEmpty())
        return fitted;
    const QString elided = QFontMetricsF(font).elidedText(text.simplified(), Qt::ElideRight, room.width());
    if (elided.isEmpty())
        return fitted;
    const QRectF line(room.left(), rect.y(), room.width(), rect.height());
    // Qt's layout may measure a hair wider than the elision did: the line must not wrap.
    fitted.Path = LayOutCaption(elided, font, line, horAlign, verAlign, false).Path;
    fitted.Clip = room;
    fitted.Text = elided;
    return fitted;
}

void DrawCaption(QPainter &painter, const FittedCaption &caption, QRgb colour)
{
    if (caption.Path.isEmpty() || caption.Clip.isEmpty())
        return;
    painter.save();
    painter.setClipRect(caption.Clip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(caption.Path, QColor::fromRgba(colour));
    painter.restore();
}

void DrawTitleStrip(QPainter &painter, QSize size, const QImage &leftTop, const QImage &top,
                    const QImage &rightTop)
{
    const int w = size.width();
    const int h = size.height();
    const int wl = PointSize(leftTop).width();
    const int wr = PointSize(rightTop).width();
    const int wt = PointSize(top).width();
    DrawStretched(painter, QRect(0, 0, wl, h), leftTop);
    DrawStretched(painter, QRect(w - wr, 0, wr, h), rightTop);

    const qint64 span = qint64(w) - wl - wr;
    if (span <= 0 || wt <= 0)
        return;
    // One copy spans the room between the corners. Smoothing stays off: it would blend each
    // tile's edge with the next one's.
    const float sx = float(span) / float(wt);
    QBrush brush(top);
    brush.setTransform(QTransform::fromTranslate(wl, 0).scale(sx, 1));
    painter.fillRect(QRectF(wl, 0, qreal(span), h), brush);
}

void DrawSideFrame(QPainter &painter, QSize size, const QImage &edge, const QImage &corner)
{
    const int w = size.width();
    const int h = size.height();
    const int hb = PointSize(corner).height();
    DrawStretched(painter, QRect(0, h - hb, w, hb), corner);
    if (!edge.isNull() && h - hb > 0)
        painter.fillRect(QRectF(0, 0, w, h - hb), QBrush(edge));
}

void DrawBottomFrame(QPainter &painter, QSize size, const QImage &image)
{
    const int width = PointSize(image).width();
    if (width <= 0)
        return;
    // Qt samples pixels at their centres, so the first column of the frame shows the image's
    // first column however far it is stretched.
    const float sx = float(size.width()) / float(width);
    QBrush brush(image);
    brush.setTransform(QTransform::fromScale(sx, 1));
    painter.fillRect(QRect(QPoint(0, 0), size), brush);
}

} // namespace orrelin
