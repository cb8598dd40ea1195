// SPDX-License-Identifier: MIT
#pragma once

#include "skin/SkinDescription.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>

namespace orrelin {

// One image of a skin, decoded, with its double-density variant ("name@2x.png" beside
// "name.png") for screens that scale by two.
struct SkinImage {
    QImage Picture; // empty when the file is missing or unreadable
    QImage Double;  // device pixel ratio 2; empty when the folder has no such variant or it is unreadable

    // The image to draw at ratio device pixels per point, measuring in points as Picture does:
    // Picture at 1, or where there is no variant; otherwise Double, brought to twice Picture's
    // size when it is not. Empty without Picture: a variant alone would draw where the 1x
    // picture, which gives the window its shape, has nothing.
    [[nodiscard]] QImage ForRatio(int ratio) const;
};

// The title bar's strip images of one look.
struct TitleStripImages {
    SkinImage LeftTop;
    SkinImage Top;
    SkinImage RightTop;
};

// The border frames' images of the active or the inactive look.
struct BorderImages {
    SkinImage LeftMiddle;
    SkinImage LeftBottom;
    SkinImage RightMiddle;
    SkinImage RightBottom;
    SkinImage Bottom;
};

// The three pictures of a caption button.
struct CaptionButtonImages {
    SkinImage Active;
    SkinImage MouseOver;
    SkinImage InActive;
};

// A skin folder read whole: every value of its description and every image the windows draw,
// decoded. It is never changed once read, so it can be built on any thread and shared by the
// windows that draw it; a skin switch builds a new one.
struct Skin {
    QString Folder; // the folder read, as it was named
    MiddleSkinValues Middle;
    TitleBarSkin TitleBar;
    ResizeBorders LeftBorders;   // ResizeBorder1 and 2 of [left]
    ResizeBorders RightBorders;  // ResizeBorder1 to 4 of [right]
    ResizeBorders BottomBorders; // ResizeBorder1 and 2 of [bottom]
    SkinInfo Info;
    SkinImage Background; // bg.bmp, the toolbar's background
    LookTable<TitleStripImages> TitleStrips;
    std::array<BorderImages, 2> Borders; // the active look's, then the inactive look's
    // Indexed by CaptionButtonKind.
    std::array<CaptionButtonImages, CaptionButtonCount> CaptionButtons;

    // The border images of the active or the inactive look.
    [[nodiscard]] const BorderImages &BordersFor(bool isActive) const { return Borders[isActive ? 0 : 1]; }
    // Whether any of its images has a double-density variant.
    [[nodiscard]] bool HasDoubleDensity() const;
};

// Reads the skin in folder. Nothing is reported: a missing folder, description or key gives
// the defaults, and a missing or unreadable image the empty picture. Files are found without
// regard to case. Safe on any thread.
[[nodiscard]] std::shared_ptr<const Skin> ReadSkin(const QString &folder);

// The name of the double-density variant of an image file: "@2x" before its extension, or at
// the end of a name without one ("top.png" gives "top@2x.png").
[[nodiscard]] QString DoubleDensityName(const QString &name);

// The picture that relative names in folder, found without regard to case (a backslash separates too);
// empty when missing, not a plain file or unreadable. Safe on any thread.
[[nodiscard]] QImage ReadFolderPicture(const QString &folder, const QString &relative);

// ReadFolderPicture of name and of its double-density variant, the variant marked as drawn at
// two device pixels per point.
[[nodiscard]] SkinImage ReadSkinImage(const QString &folder, const QString &name);

} // namespace orrelin
