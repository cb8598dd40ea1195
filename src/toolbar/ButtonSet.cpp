// SPDX-License-Identifier: MIT
#include "toolbar/ButtonSet.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "skin/Skin.h"
#include "toolbar/ToolbarRules.h"

#include <QFileInfo>

namespace orrelin {

namespace {

// Builds a ButtonSet from the values.ini of a folder. ReadButtonSet reads the toolbar height, asks
// DescribedButtons which button numbers to read and calls ReadButton for each, which fills one
// description from its section and loads its pictures through ReadSkinImage. A missing number
// keeps the initial value of ButtonDescription.
ButtonDescription ReadButton(const IniFile &ini, const QString &folder, const QString &section)
{
    const auto picture = [&](const char *key, QImage &image, QImage &dense) {
        const QString name = ini.ReadString(section, QString::fromLatin1(key), QString());
        // Without a name both images stay as they are; ReadSkinImage would still look for a
        // variant called "@2x".
        if (name.isEmpty())
            return;
        SkinImage read = ReadSkinImage(folder, name);
        image = std::move(read.Picture);
        dense = std::move(read.Double);
    };
    ButtonDescription b;
    b.Action = ini.ReadString(section, QStringLiteral("Action"), QString());
    b.X = ini.ReadInteger(section, QStringLiteral("X"), b.X);
    b.Y = ini.ReadInteger(section, QStringLiteral("Y"), b.Y);
    b.Width = ini.ReadInteger(section, QStringLiteral("Width"), b.Width);
    b.Height = ini.ReadInteger(section, QStringLiteral("Height"), b.Height);
    picture("normalImage", b.NormalImage, b.NormalDouble);
    picture("mouseoverImage", b.MouseOverImage, b.MouseOverDouble);
    picture("inactiveImage", b.InactiveImage, b.InactiveDouble);
    picture("selectedImage", b.SelectedImage, b.SelectedDouble);
    return b;
}

} // namespace

std::shared_ptr<const ButtonSet> ReadButtonSet(const QString &folder)
{
    auto set = std::make_shared<ButtonSet>();
    set->Folder = folder;
    const IniFile ini(FindInFolder(folder, QStringLiteral("values.ini")));
    const QString main = QStringLiteral("Main");
    // A written 0 reads as 0 both times and is stored, while an absent key reads as 0 and then 1,
    // so ToolbarHeight keeps its initial value.
    const QString height = QStringLiteral("ToolbarHeight");
    // Read with two defaults: a key that is absent or no number gives each its own.
    if (const int h = ini.ReadInteger(main, height, 0); h == ini.ReadInteger(main, height, 1))
        set->ToolbarHeight = h;
    const int declared = ini.ReadInteger(main, QStringLiteral("NumOfButtons"), 0);
    // Picture names are relative to the folder the description was found in.
    const QString pictures = QFileInfo(ini.FileName()).absolutePath();
    // Number 3 reads section "Button-3". A button's index in Buttons follows the order of this
    // list, not its number.
    for (const int i : DescribedButtons(ini, declared))
        set->Buttons.push_back(ReadButton(ini, pictures, QStringLiteral("Button-%1").arg(i)));
    return set;
}

} // namespace orrelin
