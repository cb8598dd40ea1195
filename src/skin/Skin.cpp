// SPDX-License-Identifier: MIT
#include "skin/Skin.h"

#include "picture/Picture.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <algorithm>
#include <initializer_list>

namespace orrelin {

// Loads a skin folder into one Skin and picks the image to draw for a screen's pixel ratio.
// ReadSkin takes numbers and texts from values.ini, then loads the pictures by fixed names, both
// into a Skin that it hands out as const. A picture's name goes through ReadSkinImage, which calls
// ReadFolderPicture for the plain file and again for the name DoubleDensityName makes. A picture
// that can't be read becomes a null image, and ForRatio and HasDoubleDensity test for that.
QString DoubleDensityName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype separator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    // A dot counts only inside the last path part and not as its first character: "a.b/top" gives
    // "a.b/top@2x" and ".png" gives ".png@2x". Without any dot the index is -1, which also lands
    // here.
    if (dot <= separator + 1)
        return name + QStringLiteral("@2x");
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

QImage ReadFolderPicture(const QString &folder, const QString &relative)
{
    if (relative.isEmpty())
        return {};
    const QString path = FindInFolder(folder, relative);
    // A fifo or a device under an image's name would block or never end.
    if (!QFileInfo(path).isFile())
        return {};
    return LoadPicture(path);
}

SkinImage ReadSkinImage(const QString &folder, const QString &name)
{
    // The two files are read independently, so Double may be filled while Picture is null;
    // ForRatio deals with that case.
    SkinImage image{ReadFolderPicture(folder, name), ReadFolderPicture(folder, DoubleDensityName(name))};
    // Set once here: setting it at each drawing would copy the pixels of a shared picture.
    image.Double.setDevicePixelRatio(2);
    return image;
}

QImage SkinImage::ForRatio(int ratio) const
{
    // A null Picture is returned as it is, even when Double exists. Ratios above 2 go on and get
    // the same image as 2.
    if (ratio < 2 || Double.isNull() || Picture.isNull())
        return Picture;
    const QSize dense = Picture.size() * 2;
    if (Double.size() == dense && Double.devicePixelRatio() == 2)
        return Double;
    // A variant of another size still takes its twin's place, or the frames would not meet.
    QImage fitted = Double.scaled(dense, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Size in points is pixels divided by this ratio: for a 40 by 20 Picture, a 78 by 40 variant
    // is scaled to 80 by 40 and so measures 40 by 20 again.
    fitted.setDevicePixelRatio(2);
    return fitted;
}

// Looks at Double alone, so an image whose Picture is missing counts too. It stops at the first
// variant found.
bool Skin::HasDoubleDensity() const
{
    const auto any = [](std::initializer_list<const SkinImage *> images) {
        return std::any_of(images.begin(), images.end(),
                           [](const SkinImage *i) { return !i->Double.isNull(); });
    };
    if (any({&Background}))
        return true;
    for (const Look look : {Look::Active, Look::InActive, Look::RolledUp, Look::RolledUpInActive}) {
        const TitleStripImages &s = TitleStrips[look];
        if (any({&s.LeftTop, &s.Top, &s.RightTop}))
            return true;
    }
    for (const BorderImages &b : Borders) {
        if (any({&b.LeftMiddle, &b.LeftBottom, &b.RightMiddle, &b.RightBottom, &b.Bottom}))
            return true;
    }
    return std::any_of(CaptionButtons.begin(), CaptionButtons.end(), [&](const CaptionButtonImages &b) {
        return any({&b.Active, &b.MouseOver, &b.InActive});
    });
}

std::shared_ptr<const Skin> ReadSkin(const QString &folder)
{
    auto skin = std::make_shared<Skin>();
    skin->Folder = folder;
    // One reader serves every part of the description.
    const IniFile file(FindInFolder(folder, QStringLiteral("values.ini")));
    skin->Middle = ReadMiddleSkinValues(file);
    skin->TitleBar = ReadTitleBarSkin(file);
    // The last argument is how many ResizeBorder keys are read; for left and bottom, the third and
    // fourth limits stay 0 even if the file gives them.
    skin->LeftBorders = ReadResizeBorders(file, QString::fromUtf16(LeftSection), 2);
    skin->RightBorders = ReadResizeBorders(file, QString::fromUtf16(RightSection), 4);
    skin->BottomBorders = ReadResizeBorders(file, QString::fromUtf16(BottomSection), 2);
    skin->Info = ReadSkinInfo(file);

    const auto image = [&](const QString &name) { return ReadSkinImage(folder, name); };
    skin->Background = image(QStringLiteral("bg.bmp"));
    for (const Look look : {Look::Active, Look::InActive, Look::RolledUp, Look::RolledUpInActive}) {
        const QString prefix = TitleStripPrefix(look);
        // The order must follow the members of TitleStripImages, as nothing names them here. For
        // Look::RolledUp the first file is "rolled_left_top.png".
        skin->TitleStrips[look] = {image(prefix + QStringLiteral("left_top.png")),
                                   image(prefix + QStringLiteral("top.png")),
                                   image(prefix + QStringLiteral("right_top.png"))};
    }
    for (const bool isActive : {true, false}) {
        const QString prefix = BorderPrefix(isActive);
        // Index 0 is the active look, as BordersFor expects. The five images follow the member
        // order of BorderImages.
        skin->Borders[isActive ? 0 : 1] = {image(prefix + QStringLiteral("left_middle.png")),
                                           image(prefix + QStringLiteral("left_bottom.png")),
                                           image(prefix + QStringLiteral("right_middle.png")),
                                           image(prefix + QStringLiteral("right_bottom.png")),
                                           image(prefix + QStringLiteral("bottom.png"))};
    }
    for (int b = 0; b < CaptionButtonCount; ++b) {
        // The same index picks file names and pictures, so both arrays keep the order of
        // CaptionButtonKind: 1 is Min in each.
        const CaptionButtonFiles &files = CaptionButtonFileNames[std::size_t(b)];
        CaptionButtonImages &pictures = skin->CaptionButtons[std::size_t(b)];
        pictures.InActive = image(QString::fromUtf16(files.InActive));
        pictures.Active = image(QString::fromUtf16(files.Active));
        pictures.MouseOver = image(QString::fromUtf16(files.MouseOver));
    }
    return skin;
}

} // namespace orrelin
