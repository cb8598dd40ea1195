// SPDX-License-Identifier: MIT
#include "toolbar/SkinButton.h"

#include "platform/Form.h"
#include "skin/Skin.h"
#include "toolbar/ToolbarLink.h"

#include <QPainter>

namespace orrelin {

// Picks, draws and hit-tests the picture of a toolbar button's current state. Drawing and hit
// testing both start from StateImage(), so the clickable shape follows the picture shown. Redraws
// and commands go through Middle, and a changed flag shows only once the button is drawn again.
QString AsciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

QRect TSkinButton::Rect() const
{
    return SafeRect(X, Y, Width, Height);
}

const QImage &TSkinButton::StateImage() const
{
    if (!Middle->IsActiveLook())
        return InactiveImage;
    if (MouseOver)
        return MouseOverImage;
    if (Selected)
        return SelectedImage;
    return NormalImage;
}

QImage TSkinButton::StateImage(int ratio) const
{
    const QImage &image = StateImage();
    if (ratio < 2)
        return image;
    // StateImage() returns a reference to one of the four members, so its address tells which
    // state won without repeating the tests. A copy would match none and end at NormalDouble.
    const QImage &dense = &image == &InactiveImage    ? InactiveDouble
                          : &image == &MouseOverImage ? MouseOverDouble
                          : &image == &SelectedImage  ? SelectedDouble
                                                      : NormalDouble;
    return SkinImage{image, dense}.ForRatio(ratio);
}

bool TSkinButton::HasDoubleDensity() const
{
    return !NormalDouble.isNull() || !MouseOverDouble.isNull() || !InactiveDouble.isNull() ||
           !SelectedDouble.isNull();
}

bool TSkinButton::HitTest(int x, int y) const
{
    const QImage &image = StateImage();
    // False for a null picture too, and for points past a picture smaller than its button: x = 35
    // misses a 32-pixel-wide one.
    if (!image.valid(x, y))
        return false;
    return qAlpha(image.pixel(x, y)) != 0;
}

void TSkinButton::DrawState(QPainter &painter, const QRect &rect, int ratio) const
{
    if (ratio < 2) {
        const QImage &image = StateImage();
        if (!image.isNull())
            painter.drawImage(rect, image);
        return;
    }
    const QImage image = StateImage(ratio);
    if (!image.isNull())
        painter.drawImage(rect, image);
}

void TSkinButton::DrawToDC() const
{
    Middle->DrawButtonAtOnce(*this);
}

void TSkinButton::ExecuteAction() const
{
    Middle->RunViewerCommand(Action);
}

} // namespace orrelin
