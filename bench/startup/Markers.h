// SPDX-License-Identifier: MIT
#pragma once

// The colours of the block in the middle of each picture a screen probe looks for. A folder
// stepped through carries them in order, so the probe can tell which picture is on screen. Every
// one has full blue, which the photo-like content around the block never reaches, and the others
// stand 85 apart, far more than a JPEG's rounding moves a flat block.
namespace orrelin::bench {

struct Rgb {
    unsigned char R, G, B;
};

inline constexpr Rgb Markers[] = {
    {255, 0, 255},   {0, 255, 255},   {0, 0, 255},   {170, 85, 255},  {85, 170, 255}, {255, 170, 255},
    {170, 255, 255}, {85, 0, 255},    {0, 85, 255},  {255, 85, 255},  {85, 255, 255}, {170, 0, 255},
    {0, 170, 255},   {170, 170, 255}, {85, 85, 255}, {255, 255, 255},
};
// White stays last: a viewer's background may be white, so a folder uses at most the ones before it.
inline constexpr int MarkerCount = int(sizeof Markers / sizeof Markers[0]) - 1;

} // namespace orrelin::bench
