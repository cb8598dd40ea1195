// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

class QPainter;

namespace orrelin {

class IniFile;

// The toolbar's background for a toolbar of size: the skin's background picture stretched to
// the full width as one tile and repeated downward at its own height. Transparent when the skin
// has no usable background picture. Size is in points; the result has ratio device pixels per
// point, and the background picture is measured in points at its own device pixel ratio.
[[nodiscard]] QImage MakeToolbarBackground(const QImage &skinBackground, QSize size, int ratio = 1);

// The indexes, in order, of the [Button-N] sections a button set describes below its declared
// count (its NumOfButtons). A section that is absent would give a button with no picture, which
// never shows and never hits, so only described buttons are made: a huge count cannot make
// billions of them.
[[nodiscard]] std::vector<int> DescribedButtons(const IniFile &ini, int declared);

// One toolbar button as the fitting rule sees it. A button that runs no command is decoration:
// cutting it never calls for the overflow button.
struct ToolbarSlot {
    QRect Rect;
    bool RunsCommand = false;
};

// Which buttons a toolbar shows, and where its overflow button goes.
struct ToolbarFit {
    std::vector<bool> Hidden; // by list index: neither drawn nor hit; the overflow button offers them
    QRect More;               // the overflow button; empty while every command shows whole
};

// The overflow button's width at the toolbar's right end.
inline constexpr int MoreButtonWidth = 20;

// The buttons a toolbar of size shows: every one while each button that runs a command fits
// whole within the width; otherwise the overflow button takes the right end (the whole toolbar
// when it is narrower) and every button reaching into it or past the edge is hidden.
[[nodiscard]] ToolbarFit FitToolbar(const std::vector<ToolbarSlot> &slots, QSize size);

// How the overflow button shows: as it stands, under the pointer, or while another application
// is active.
enum class MoreLook { Normal, Hovered, Inactive };

// Draws the overflow button over the toolbar's background in rect: a chevron in a colour taken
// from the background there, stronger and on a soft plate while hovered, faint while inactive.
void DrawMoreButton(QPainter &painter, const QRect &rect, const QImage &background, MoreLook look);

// A button's picture as the overflow menu shows it: on a rounded tile of the toolbar's colour,
// so a light picture made for a dark toolbar stays readable in a light menu. The picture alone
// when the toolbar has no background.
[[nodiscard]] QImage MenuPicture(const QImage &picture, const QImage &background);

} // namespace orrelin
