// SPDX-License-Identifier: MIT
#include "skin/SkinDescription.h"

#include "platform/IniFile.h"

namespace orrelin {

namespace {

// Turns the keys of a skin's values.ini into plain value structs, one function for each group of
// values. The looks share key names that differ by a prefix, and in the title bar a key missing
// for one look takes the value already read for another, so the order of reads matters there. No
// function keeps anything between calls: each reader gets the open IniFile and returns its struct
// by value. Numbers are stored as read, without range checks, except the caption colour, which is
// packed from the low 8 bits of its parts.
const QString General = QStringLiteral("general");
const QString Bg = QStringLiteral("bg");
const QString Caption = QStringLiteral("Caption");
const QString Buttons = QStringLiteral("Buttons");

// The prefix of a key's name in each look.
QString KeyPrefix(Look look)
{
    // Keys are built as prefix, then name: the left offset of the close button is "CloseX" in the
    // active look and "RolledUpInActiveCloseX" in the rolled-up inactive one.
    switch (look) {
    case Look::Active:
        return {};
    case Look::InActive:
        return QStringLiteral("InActive");
    case Look::RolledUp:
        return QStringLiteral("RolledUp");
    case Look::RolledUpInActive:
        return QStringLiteral("RolledUpInActive");
    }
    return {};
}

// Indexed by CaptionButtonKind, so the order must stay that of the enum, or a button would take
// another's placement.
const std::array<QString, CaptionButtonCount> ButtonKeyNames = {
    QStringLiteral("Close"), QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Roll")};

// Each of the four numbers falls back on its own. With a fallback of 10, 0, 80, 100 and only
// "RolledUpX=5" in the file, the rolled-up rectangle is 5, 0, 80, 100.
PercentRect ReadPercentRect(const IniFile &file, Look look, const PercentRect &fallback)
{
    const QString prefix = KeyPrefix(look);
    PercentRect r;
    r.X = file.ReadInteger(Caption, prefix + QStringLiteral("X"), fallback.X);
    r.Y = file.ReadInteger(Caption, prefix + QStringLiteral("Y"), fallback.Y);
    r.Width = file.ReadInteger(Caption, prefix + QStringLiteral("Width"), fallback.Width);
    r.Height = file.ReadInteger(Caption, prefix + QStringLiteral("Height"), fallback.Height);
    return r;
}

} // namespace

Look LookFor(bool isActive, bool rolledUp)
{
    if (rolledUp)
        return isActive ? Look::RolledUp : Look::RolledUpInActive;
    return isActive ? Look::Active : Look::InActive;
}

// These prefixes belong to picture files and differ from those of KeyPrefix, which belong to keys:
// "rolled_inactive_top.png" but "RolledUpInActiveX".
QString TitleStripPrefix(Look look)
{
    switch (look) {
    case Look::Active:
        return {};
    case Look::InActive:
        return QStringLiteral("inactive_");
    case Look::RolledUp:
        return QStringLiteral("rolled_");
    case Look::RolledUpInActive:
        return QStringLiteral("rolled_inactive_");
    }
    return {};
}

QString BorderPrefix(bool isActive)
{
    return isActive ? QString() : QStringLiteral("inactive_");
}

std::uint32_t ArgbFromComponents(int alpha, int red, int green, int blue)
{
    // The casts come before the shifts because 255 shifted left by 24 does not fit a signed int.
    // The masks keep a part from spilling into its neighbour: 256 becomes 0 and -1 becomes 255.
    // Alpha 255, red 255, green 128, blue 0 gives 0xFFFF8000.
    return (std::uint32_t(alpha) & 0xFF) << 24 | (std::uint32_t(red) & 0xFF) << 16 |
           (std::uint32_t(green) & 0xFF) << 8 | (std::uint32_t(blue) & 0xFF);
}

SkinInfo ReadSkinInfo(const IniFile &file)
{
    return {file.ReadString(General, QStringLiteral("name"), QString()),
            file.ReadString(General, QStringLiteral("author"), QString()),
            file.ReadString(General, QStringLiteral("notes"), QString())};
}

MiddleSkinValues ReadMiddleSkinValues(const IniFile &file)
{
    const QString left = QString::fromUtf16(LeftSection);
    const QString top = QString::fromUtf16(TopSection);
    const QString right = QString::fromUtf16(RightSection);
    const QString bottom = QString::fromUtf16(BottomSection);
    const QString width = QStringLiteral("Width");
    const QString height = QStringLiteral("Height");
    const QString inActiveWidth = QStringLiteral("InActiveWidth");
    const QString inActiveHeight = QStringLiteral("InActiveHeight");

    MiddleSkinValues v;
    // A reference into v, so the sizes written below are part of the returned value.
    FrameMetrics &f = v.Frames;
    f.LeftWidth = file.ReadInteger(left, width, 0);
    f.TopHeight = file.ReadInteger(top, height, 0);
    // The default is 0 and not TopHeight: a skin that gives only Height has a rolled-up title bar
    // of height 0.
    f.TopRolledUpHeight = file.ReadInteger(top, QStringLiteral("RolledUpHeight"), 0);
    f.RightWidth = file.ReadInteger(right, width, 0);
    f.BottomHeight = file.ReadInteger(bottom, height, 0);
    f.LeftInActiveWidth = file.ReadInteger(left, inActiveWidth, 0);
    f.TopInActiveHeight = file.ReadInteger(top, inActiveHeight, 0);
    f.TopRolledUpInActiveHeight = file.ReadInteger(top, QStringLiteral("RolledUpInActiveHeight"), 0);
    f.RightInActiveWidth = file.ReadInteger(right, inActiveWidth, 0);
    f.BottomInActiveHeight = file.ReadInteger(bottom, inActiveHeight, 0);

    v.BackgroundColor = {file.ReadInteger(Bg, QStringLiteral("ColorR"), 255),
                         file.ReadInteger(Bg, QStringLiteral("ColorG"), 255),
                         file.ReadInteger(Bg, QStringLiteral("ColorB"), 255)};
    v.AlphaActive = file.ReadInteger(Caption, QStringLiteral("AlphaActive"), 255);
    v.AlphaInActive = file.ReadInteger(Caption, QStringLiteral("AlphaInActive"), 255);
    v.Caption = file.ReadString(Caption, QStringLiteral("Text"), QStringLiteral("Orrelin"));
    return v;
}

TitleBarSkin ReadTitleBarSkin(const IniFile &file)
{
    TitleBarSkin s;
    // The struct's own initial values serve as defaults, so they are written down once, in
    // TitleBarSkin; without a FontSize key the size stays 14.
    s.FontName = file.ReadString(Caption, QStringLiteral("FontName"), s.FontName);
    s.FontSize = file.ReadInteger(Caption, QStringLiteral("FontSize"), s.FontSize);
    s.FontStyle = file.ReadInteger(Caption, QStringLiteral("FontStyle"), s.FontStyle);
    s.HorAlign = file.ReadInteger(Caption, QStringLiteral("HorAlign"), s.HorAlign);
    s.VerAlign = file.ReadInteger(Caption, QStringLiteral("VerAlign"), s.VerAlign);

    // Each value is read after the one it falls back to.
    LookTable<PercentRect> &rect = s.CaptionRect;
    // The default PercentRect, 0, 0, 100, 100, covers the whole title bar.
    rect[Look::Active] = ReadPercentRect(file, Look::Active, PercentRect{});
    rect[Look::RolledUp] = ReadPercentRect(file, Look::RolledUp, rect[Look::Active]);
    rect[Look::InActive] = ReadPercentRect(file, Look::InActive, rect[Look::Active]);
    // Falls back to the rolled-up rectangle: with X=10, RolledUpX=20 and InActiveX=30 but no
    // RolledUpInActiveX, X is 20 here.
    rect[Look::RolledUpInActive] = ReadPercentRect(file, Look::RolledUpInActive, rect[Look::RolledUp]);

    const int blue = file.ReadInteger(Caption, QStringLiteral("ColorB"), 255);
    const int green = file.ReadInteger(Caption, QStringLiteral("ColorG"), 255);
    const int red = file.ReadInteger(Caption, QStringLiteral("ColorR"), 255);
    const int alpha = file.ReadInteger(Caption, QStringLiteral("ColorA"), 255);
    s.CaptionColor = ArgbFromComponents(alpha, red, green, blue);

    // The rolled-up inactive placement falls back to the inactive one, unlike the rectangle.
    const auto fallbackOf = [](Look look) {
        // Not meant for Look::Active, which would fall back to itself; both loops below test for
        // that look first and use zeros.
        return look == Look::RolledUpInActive ? Look::InActive : Look::Active;
    };
    // Active must come first and InActive before RolledUpInActive, because a fallback is read from
    // the table being filled. In another order a missing key would take the initial 0.
    for (const Look look : {Look::Active, Look::InActive, Look::RolledUp, Look::RolledUpInActive}) {
        for (int b = 0; b < CaptionButtonCount; ++b) {
            LookTable<ButtonPlacement> &p = s.ButtonPlacements[std::size_t(b)];
            const int fallback = look == Look::Active ? 0 : p[fallbackOf(look)].Align;
            p[look].Align = file.ReadInteger(
                Buttons, KeyPrefix(look) + ButtonKeyNames[std::size_t(b)] + QStringLiteral("Align"),
                fallback);
        }
    }
    // RolledUpInActive may come before RolledUp, since it falls back to InActive, which is filled
    // by then.
    for (const Look look : {Look::Active, Look::InActive, Look::RolledUpInActive, Look::RolledUp}) {
        for (int b = 0; b < CaptionButtonCount; ++b) {
            LookTable<ButtonPlacement> &p = s.ButtonPlacements[std::size_t(b)];
            const QString key = KeyPrefix(look) + ButtonKeyNames[std::size_t(b)];
            // Only X and Y of the fallback are used; Align keeps what the loop above stored. With
            // CloseX=-20, RolledUpCloseX=-8 and no other close X keys, the inactive and the
            // rolled-up inactive look both get -20.
            const ButtonPlacement fallback = look == Look::Active ? ButtonPlacement{} : p[fallbackOf(look)];
            p[look].X = file.ReadInteger(Buttons, key + QStringLiteral("X"), fallback.X);
            p[look].Y = file.ReadInteger(Buttons, key + QStringLiteral("Y"), fallback.Y);
        }
    }
    return s;
}

ResizeBorders ReadResizeBorders(const IniFile &file, const QString &section, int count)
{
    ResizeBorders r;
    // Pointers to the members let the key number choose the field: i = 0 reads "ResizeBorder1"
    // into the first.
    int *fields[] = {&r.ResizeBorder1, &r.ResizeBorder2, &r.ResizeBorder3, &r.ResizeBorder4};
    // The limit of 4 is the length of fields, so a larger count can't run past it; a count of 0 or
    // less reads nothing.
    for (int i = 0; i < std::min(count, 4); ++i)
        *fields[i] = file.ReadInteger(section, QStringLiteral("ResizeBorder%1").arg(i + 1), 0);
    return r;
}

} // namespace orrelin
