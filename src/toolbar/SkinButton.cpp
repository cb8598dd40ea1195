// SPDX-License-Identifier: MIT
#include "toolbar/SkinButton.h"

#include "picture/Picture.h"
#include "platform/Form.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "toolbar/ToolbarLink.h"

#include <QFileInfo>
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

void TSkinButton::LoadFromIni(const QString &section, const IniFile &ini)
{
    const QString folder = QFileInfo(ini.FileName()).absolutePath();
    const auto picture = [&](const char *key) {
        const QString name = ini.ReadString(section, QString::fromLatin1(key), QString());
        return name.isEmpty() ? QImage() : LoadPictureNoCase(FindInFolder(folder, name));
    };
    Action = ini.ReadString(section, QStringLiteral("Action"), QString());
    X = ini.ReadInteger(section, QStringLiteral("X"), 0);
    Y = ini.ReadInteger(section, QStringLiteral("Y"), 0);
    Width = ini.ReadInteger(section, QStringLiteral("Width"), 32);
    Height = ini.ReadInteger(section, QStringLiteral("Height"), 32);
    NormalImage = picture("normalImage");
    MouseOverImage = picture("mouseoverImage");
    InactiveImage = picture("inactiveImage");
    SelectedImage = picture("selectedImage");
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
