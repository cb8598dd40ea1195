// SPDX-License-Identifier: MIT
#include "skin/Skin.h"

#include "picture/Picture.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <algorithm>

namespace orrelin {

QString DoubleDensityName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype separator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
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
    return {ReadFolderPicture(folder, name), ReadFolderPicture(folder, DoubleDensityName(name))};
}

std::shared_ptr<const Skin> ReadSkin(const QString &folder)
{
    auto skin = std::make_shared<Skin>();
    skin->Folder = folder;
    // One reader serves every part of the description.
    const IniFile file(FindInFolder(folder, QStringLiteral("values.ini")));
    skin->Middle = ReadMiddleSkinValues(file);
    skin->TitleBar = ReadTitleBarSkin(file);
    skin->LeftBorders = ReadResizeBorders(file, QString::fromUtf16(LeftSection), 2);
    skin->RightBorders = ReadResizeBorders(file, QString::fromUtf16(RightSection), 4);
    skin->BottomBorders = ReadResizeBorders(file, QString::fromUtf16(BottomSection), 2);
    skin->Info = ReadSkinInfo(file);

    const auto image = [&](const QString &name) { return ReadSkinImage(folder, name); };
    skin->Background = image(QStringLiteral("bg.bmp"));
    for (const Look look : {Look::Active, Look::InActive, Look::RolledUp, Look::RolledUpInActive}) {
        const QString prefix = TitleStripPrefix(look);
        skin->TitleStrips[look] = {image(prefix + QStringLiteral("left_top.png")),
                                   image(prefix + QStringLiteral("top.png")),
                                   image(prefix + QStringLiteral("right_top.png"))};
    }
    for (const bool isActive : {true, false}) {
        const QString prefix = BorderPrefix(isActive);
        skin->Borders[isActive ? 0 : 1] = {image(prefix + QStringLiteral("left_middle.png")),
                                           image(prefix + QStringLiteral("left_bottom.png")),
                                           image(prefix + QStringLiteral("right_middle.png")),
                                           image(prefix + QStringLiteral("right_bottom.png")),
                                           image(prefix + QStringLiteral("bottom.png"))};
    }
    for (int b = 0; b < CaptionButtonCount; ++b) {
        const CaptionButtonFiles &files = CaptionButtonFileNames[std::size_t(b)];
        CaptionButtonImages &pictures = skin->CaptionButtons[std::size_t(b)];
        pictures.InActive = image(QString::fromUtf16(files.InActive));
        pictures.Active = image(QString::fromUtf16(files.Active));
        pictures.MouseOver = image(QString::fromUtf16(files.MouseOver));
    }
    return skin;
}

} // namespace orrelin
