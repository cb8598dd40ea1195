// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orrelin {

class IniFile;

// The slideshow's interval in seconds, at least a second and at most an hour.
inline constexpr int MinSlideshowInterval = 1;
inline constexpr int MaxSlideshowInterval = 3600;

// What the program remembers between runs: the middle window's placement, the skin folder and
// the button-set folder (both relative to the program folder), and the slideshow's interval.
struct Settings {
    int X = 100;
    int Y = 100;
    int Width = 320;
    int Height = 320;
    QString SkinDir = QStringLiteral("Skins/Default");
    QString ButtonSetDir = QStringLiteral("Buttons/Default");
    int SlideshowInterval = 4; // seconds
};

// The settings in file; every missing or unconvertible value gives its default, and an interval
// out of bounds the nearest bound.
[[nodiscard]] Settings ReadSettings(const IniFile &file);

// Puts the settings into file in their fixed order: [Placement] X, Y, Width, Height, then
// [Skin] Dir, then [Buttons] Dir, then [Slideshow] Interval, held within its bounds. Other lines of the file
// stay as they are, and so does a folder value whose name cannot stand on one line of the file.
void WriteSettings(IniFile &file, const Settings &settings);

} // namespace orrelin
