// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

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

// The indexes, in order, of the [Button-N] sections a button set describes below its declared
// count (its NumOfButtons). A section that is absent would give a button with no picture, which
// never shows and never hits, so only described buttons are made: a huge count cannot make
// billions of them.
[[nodiscard]] std::vector<int> DescribedButtons(const IniFile &ini, int declared);

} // namespace orrelin
