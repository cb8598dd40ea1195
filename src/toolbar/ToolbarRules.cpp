// SPDX-License-Identifier: MIT
#include "toolbar/ToolbarRules.h"

#include "picture/Picture.h"
#include "platform/IniFile.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace orrelin {

namespace {

// Works out the toolbar's layout and paints what no button set supplies: the fitted background,
// the overflow button and the tiles behind menu pictures. FitToolbar decides what is hidden and
// where the overflow button sits, and DrawMoreButton paints into that rectangle with an ink taken
// from the background beneath. The functions keep no state, so results depend on the arguments
// alone. Edges are added in 64 bits because a set's numbers may reach the ends of int.
qint64 RightEnd(const QRect &rect)
{
    return qint64(rect.x()) + std::max(rect.width(), 0);
}

// The mean colour of picture within rect, each pixel weighed by its alpha; none where nothing
// is opaque. A large area is sampled on a grid of about 64 x 64 pixels.
std::optional<QColor> MeanColour(const QImage &picture, const QRect &rect)
{
    // Cut to the picture, so pixel() is never asked outside it. A null picture or a rectangle
    // beside it leaves the loops without a turn and the weight at 0.
    const QRect area = rect & picture.rect();
    // 640 columns give a step of 10 and so 64 samples; 100 columns give a step of 1, and every
    // column is read.
    const int stepX = std::max(area.width() / 64, 1), stepY = std::max(area.height() / 64, 1);
    qint64 red = 0, green = 0, blue = 0, weight = 0;
    for (int y = area.top(); y <= area.bottom(); y += stepY) {
        for (int x = area.left(); x <= area.right(); x += stepX) {
            const QRgb pixel = picture.pixel(x, y);
            const int alpha = qAlpha(pixel);
            // The weight keeps the colour stored in transparent pixels out of the mean: red 200 at
            // alpha 255 beside red 0 at alpha 0 gives 200, not 100.
            red += qint64(qRed(pixel)) * alpha;
            green += qint64(qGreen(pixel)) * alpha;
            blue += qint64(qBlue(pixel)) * alpha;
            weight += alpha;
        }
    }
    if (weight == 0)
        return std::nullopt;
    return QColor(int(red / weight), int(green / weight), int(blue / weight));
}

// The chevron's colour: the background's hue, muted, far toward the opposite lightness so it
// reads on any skin. A toolbar without a background shows the desktop through it, so it counts
// as mid grey.
QColor MoreInk(const QImage &background, const QRect &rect, bool hovered)
{
    const QColor base = MeanColour(background, rect).value_or(QColor(128, 128, 128));
    float hue = 0, saturation = 0, lightness = 0;
    base.getHslF(&hue, &saturation, &lightness);
    if (hue < 0) // grey has no hue
        hue = saturation = 0;
    const bool dark = qGray(base.rgb()) < 128;
    // Lightness of the ink: 0.8 on a dark background and 0.25 on a light one, going to pure white
    // or black under the pointer.
    const float ink = dark ? (hovered ? 1.0F : 0.8F) : (hovered ? 0.0F : 0.25F);
    return QColor::fromHslF(hue, std::min(saturation, 0.4F), ink);
}

} // namespace

QImage MakeToolbarBackground(const QImage &skinBackground, QSize size, int ratio)
{
    if (ratio < 1 || qint64(size.width()) * ratio > INT_MAX || qint64(size.height()) * ratio > INT_MAX)
        return {};
    QImage background = NewPicture(size.width() * ratio, size.height() * ratio);
    if (ratio != 1 && !background.isNull())
        background.setDevicePixelRatio(ratio);
    // In points, so a double-density picture 400 pixels wide counts as 200 and is stretched like
    // its plain twin.
    const qreal width = skinBackground.deviceIndependentSize().width();
    if (background.isNull() || skinBackground.isNull() || width <= 0)
        return background;
    QPainter painter(&background);
    QBrush brush(skinBackground);
    // Seams would blend with smoothing on: tiles stay unsmoothed.
    const float sx = float(size.width()) / float(width);
    // Stretched across only: a 200-point skin on a 500-point toolbar gets sx = 2.5 and fills the
    // width once, while the brush repeats it downward at its own height.
    brush.setTransform(QTransform::fromScale(sx, 1));
    painter.fillRect(QRect(QPoint(0, 0), size), brush);
    return background;
}

std::vector<int> DescribedButtons(const IniFile &ini, int declared)
{
    std::vector<int> indexes;
    const QStringList sections = ini.SectionNames();
    for (const QString &section : sections) {
        if (!section.startsWith(QStringLiteral("Button-"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int index = section.mid(7).toInt(&ok);
        // Writing the number back and comparing rejects other spellings: "Button-07" reads as 7
        // but is not "Button-7".
        if (ok && index >= 0 && index < declared &&
            QStringLiteral("Button-%1").arg(index).compare(section, Qt::CaseInsensitive) == 0)
            indexes.push_back(index);
    }
    // unique() drops only neighbouring duplicates, so the sort has to come first.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

ToolbarFit FitToolbar(const std::vector<ToolbarSlot> &slots, QSize size)
{
    ToolbarFit fit;
    fit.Hidden.assign(slots.size(), false);
    const qint64 width = size.width();
    // Only a cut button that runs a command brings up the overflow button; one without a command
    // may run off the edge and nothing changes.
    const bool commandCut = std::any_of(slots.begin(), slots.end(), [&](const ToolbarSlot &slot) {
        return slot.RunsCommand && RightEnd(slot.Rect) > width;
    });
    if (!commandCut)
        return fit;
    const qint64 moreLeft = std::max<qint64>(width - MoreButtonWidth, 0);
    // Measured against the overflow button's left edge, not the toolbar's: were it 20 wide on a
    // toolbar of 300, a button ending at 290 would be hidden too, though it fits by itself.
    for (std::size_t i = 0; i < slots.size(); ++i)
        fit.Hidden[i] = RightEnd(slots[i].Rect) > moreLeft;
    if (width > 0 && size.height() > 0)
        fit.More = QRect(int(moreLeft), 0, int(width - moreLeft), size.height());
    return fit;
}

void DrawMoreButton(QPainter &painter, const QRect &rect, const QImage &background, MoreLook look)
{
    if (rect.isEmpty())
        return;
    const bool hovered = look == MoreLook::Hovered;
    QColor ink = MoreInk(background, rect, hovered);
    if (look == MoreLook::Inactive)
        ink.setAlpha(110);
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre = QRectF(rect).center();
    // Sized like a button of a set's usual proportions, keys about three quarters of the
    // toolbar's height, within what a 20-pixel-wide button holds.
    const qreal plateHeight = std::round(rect.height() * 0.72);
    // A height of 53 gives a plate of 38 and 6.9 for the arm, held at 5.5; a height of 24 gives 17
    // and about 3.1.
    const qreal arm = std::clamp(plateHeight / 5.5, 2.5, 5.5);
    if (hovered) {
        QColor plate = ink;
        plate.setAlpha(56);
        painter.setPen(Qt::NoPen);
        painter.setBrush(plate);
        painter.drawRoundedRect(
            QRectF(rect.x() + 2, centre.y() - plateHeight / 2, rect.width() - 4, plateHeight), 3, 3);
    }
    // Two ">" side by side, "»", centred as a pair.
    const qreal step = arm * 0.9;
    QPainterPath chevrons;
    // Half an arm to the right, because a chevron reaches left from its tip: with arm 5.5 the pair
    // spans 5.225 to either side of the centre.
    for (const qreal tip : {centre.x() - step / 2 + arm / 2, centre.x() + step / 2 + arm / 2}) {
        chevrons.moveTo(tip - arm, centre.y() - arm);
        chevrons.lineTo(tip, centre.y());
        chevrons.lineTo(tip - arm, centre.y() + arm);
    }
    QPen pen(ink, std::max(1.5, arm / 2.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevrons);
    painter.restore();
}

QImage MenuPicture(const QImage &picture, const QImage &background)
{
    const std::optional<QColor> colour = MeanColour(background, background.rect());
    // Without a mean colour, as for a null or fully transparent background, the picture goes into
    // the menu as it is.
    if (picture.isNull() || !colour)
        return picture;
    QImage tile(picture.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*colour);
    const qreal radius = std::min(tile.width(), tile.height()) / 6.0;
    painter.drawRoundedRect(QRectF(tile.rect()), radius, radius);
    painter.drawImage(0, 0, picture);
    return tile;
}

} // namespace orrelin
