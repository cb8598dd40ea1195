// SPDX-License-Identifier: MIT
#include "toolbar/SkinButton.h"

#include "platform/Form.h"
#include "toolbar/ToolbarLink.h"

#include <QPainter>

namespace orrelin {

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

bool TSkinButton::HitTest(int x, int y) const
{
    const QImage &image = StateImage();
    if (!image.valid(x, y))
        return false;
    return qAlpha(image.pixel(x, y)) != 0;
}

void TSkinButton::DrawState(QPainter &painter, const QRect &rect) const
{
    const QImage &image = StateImage();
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
