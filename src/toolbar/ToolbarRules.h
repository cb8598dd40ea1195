// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

namespace orrelin {

class IniFile;

// The largest zoom factor: doubling stops here so the factor stays a positive int.
inline constexpr int MaxZoom = 1 << 30;

// Zoom after "zoom in": doubled, held at MaxZoom.
[[nodiscard]] int ZoomedIn(int zoom);
// Zoom after "zoom out": halved with truncation, held at 1.
[[nodiscard]] int ZoomedOut(int zoom);

// The toolbar's background for a toolbar of size: the skin's background picture stretched to
// the full width as one tile and repeated downward at its own height. Transparent when the skin
// has no usable background picture.
[[nodiscard]] QImage MakeToolbarBackground(const QImage &skinBackground, QSize size);

// The most buttons a set can have: far more than any toolbar shows side by side. Without a
// limit, one section named [Button-2000000000] would make the toolbar build two billion
// buttons before the window could open.
inline constexpr int MaxButtonSetButtons = 1024;

// How many buttons a button set's description really describes: declared (its NumOfButtons),
// but never more than its highest [Button-N] section below declared and below
// MaxButtonSetButtons, plus one. Buttons without a section of their own are left inert.
[[nodiscard]] int ButtonSetCount(const IniFile &ini, int declared);

} // namespace orrelin
