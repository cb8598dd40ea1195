// SPDX-License-Identifier: MIT
#pragma once

#include "skin/FrameMetrics.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orrelin {

class IniFile;

// The four looks of the window group; most skin values and images exist once per look.
enum class Look { Active = 0, InActive = 1, RolledUp = 2, RolledUpInActive = 3 };

// One value for each look, indexed by Look.
template <typename T> struct LookTable {
    std::array<T, 4> Values{};
    [[nodiscard]] T &operator[](Look look) { return Values[std::size_t(look)]; }
    [[nodiscard]] const T &operator[](Look look) const { return Values[std::size_t(look)]; }
    bool operator==(const LookTable &) const = default;
};

// The look shown while the application is (or is not) active and the group is (or is not)
// rolled up to its title bar.
[[nodiscard]] Look LookFor(bool isActive, bool rolledUp);

// The file prefix of the title bar's strip images in look: "", "inactive_", "rolled_" or
// "rolled_inactive_".
[[nodiscard]] QString TitleStripPrefix(Look look);

// The file prefix of the border images: the border frames know only the active and the
// inactive look, whether rolled up or not.
[[nodiscard]] QString BorderPrefix(bool isActive);

// The skin's own description, shown by the skin-info box.
struct SkinInfo {
    QString Name;
    QString Author;
    QString Notes;
    bool operator==(const SkinInfo &) const = default;
};

// What the middle window keeps of a skin.
struct MiddleSkinValues {
    FrameMetrics Frames;
    // Red, green and blue as read; only their low 8 bits count.
    std::array<int, 3> BackgroundColor{255, 255, 255};
    // Opacity of the title bar in the active and the inactive looks, as read; low 8 bits count.
    int AlphaActive = 255;
    int AlphaInActive = 255;
    QString Caption = QStringLiteral("Orrelin");
    bool operator==(const MiddleSkinValues &) const = default;
};

// The caption's layout rectangle in percent of the title bar's width (X, Width) and height
// (Y, Height); values outside 0..100 are allowed.
struct PercentRect {
    int X = 0;
    int Y = 0;
    int Width = 100;
    int Height = 100;
    bool operator==(const PercentRect &) const = default;
};

// Where a caption button sits: Align says from where X counts (0 the left edge, 1 the middle,
// 2 the right edge, anything else as 0); Y counts from the top edge. The point is the image's
// top-left corner.
struct ButtonPlacement {
    int Align = 0;
    int X = 0;
    int Y = 0;
    bool operator==(const ButtonPlacement &) const = default;
};

// The caption buttons, in the order they are drawn and hit-tested; numbered 1 to 4 elsewhere.
enum class CaptionButtonKind { Close = 0, Min = 1, Max = 2, Roll = 3 };
inline constexpr int CaptionButtonCount = 4;

// The three image files of a caption button.
struct CaptionButtonFiles {
    const char16_t *Active;
    const char16_t *MouseOver;
    const char16_t *InActive;
};
// Indexed by CaptionButtonKind; the names are spelt as skins have always spelt them.
inline constexpr std::array<CaptionButtonFiles, CaptionButtonCount> CaptionButtonFileNames{{
    {u"active_close.png", u"mouseover_close.png", u"inactive_close.png"},
    {u"active_min.png", u"mouseover_Min.png", u"inactive_min.png"},
    {u"active_max.png", u"mouseover_Max.png", u"inactive_max.png"},
    {u"active_Roll.png", u"mouseover_Roll.png", u"inactive_Roll.png"},
}};

// The title bar's values: caption font, colour and rectangle, and the caption buttons'
// placements.
struct TitleBarSkin {
    QString FontName = QStringLiteral("Lucida Sans Unicode");
    int FontSize = 14;                       // em size in pixels
    int FontStyle = 0;                       // 1 bold, 2 italic, 4 underline, 8 strikeout
    int HorAlign = 1;                        // 0 left, 1 centre, 2 right
    int VerAlign = 2;                        // 0 top, 1 centre, 2 bottom
    std::uint32_t CaptionColor = 0xFFFFFFFF; // ARGB
    LookTable<PercentRect> CaptionRect;
    // Indexed by CaptionButtonKind.
    std::array<LookTable<ButtonPlacement>, CaptionButtonCount> ButtonPlacements;
    bool operator==(const TitleBarSkin &) const = default;
};

// The resize zones of a border frame, in pixels (what each limit means depends on the frame).
struct ResizeBorders {
    int ResizeBorder1 = 0;
    int ResizeBorder2 = 0;
    int ResizeBorder3 = 0;
    int ResizeBorder4 = 0;
    bool operator==(const ResizeBorders &) const = default;
};

// Section names of the description file.
inline constexpr char16_t LeftSection[] = u"left";
inline constexpr char16_t TopSection[] = u"top";
inline constexpr char16_t RightSection[] = u"right";
inline constexpr char16_t BottomSection[] = u"bottom";

// Reads [general]; every missing key is "".
[[nodiscard]] SkinInfo ReadSkinInfo(const IniFile &file);

// Reads the frame sizes, the background colour, the caption's opacities and its text; a missing
// key gives its default.
[[nodiscard]] MiddleSkinValues ReadMiddleSkinValues(const IniFile &file);

// Reads the caption's font, rectangles and colour and the caption buttons' placements. A value
// of the inactive or the rolled-up look that is not given is the active look's; one of the
// rolled-up inactive look is the rolled-up look's for the caption rectangle and the inactive
// look's for the buttons.
[[nodiscard]] TitleBarSkin ReadTitleBarSkin(const IniFile &file);

// Reads ResizeBorder1 to ResizeBorder<count> of section (count 2 or 4); the others stay 0.
[[nodiscard]] ResizeBorders ReadResizeBorders(const IniFile &file, const QString &section, int count);

// The ARGB colour made of the low 8 bits of each component.
[[nodiscard]] std::uint32_t ArgbFromComponents(int alpha, int red, int green, int blue);

} // namespace orrelin
