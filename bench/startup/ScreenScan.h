// SPDX-License-Identifier: MIT
#pragma once

#include "Markers.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace orrelin::bench {

// Looks over the whole screen for the marker blocks, so a viewer is found wherever it placed its
// window and at whatever scale it shows the picture. Reads every RowStep-th row; a marker counts
// where a row holds RunLength pixels of its colour side by side, which neither noise nor an
// edge between two colours does.
class ScreenScan {
public:
    static constexpr int RowStep = 32;
    static constexpr int RunLength = 16;

    struct Sighting {
        bool Seen = false;
        int X = 0, Y = 0;
    };

    ScreenScan(xcb_connection_t *connection, xcb_window_t root, int width, int height)
        : Connection(connection), Root(root), Width(width), Height(height)
    {
        Index.fill(-1);
        for (int i = 0; i < int(sizeof Markers / sizeof Markers[0]); ++i)
            Index[std::size_t(Level(Markers[i].R) * 4 + Level(Markers[i].G))] = i;
    }

    // Where each of the first `markers` colours shows now.
    std::vector<Sighting> Look(int markers)
    {
        std::vector<Sighting> found(static_cast<std::size_t>(markers));
        std::vector<xcb_get_image_cookie_t> cookies;
        for (int y = RowStep / 2; y < Height; y += RowStep)
            cookies.push_back(xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Root, 0, int16_t(y),
                                            uint16_t(Width), 1, ~0u));
        int y = RowStep / 2;
        for (const xcb_get_image_cookie_t cookie : cookies) {
            const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
                xcb_get_image_reply(Connection, cookie, nullptr), &std::free);
            if (reply && xcb_get_image_data_length(reply.get()) >= Width * 4)
                ScanRow(xcb_get_image_data(reply.get()), y, found);
            y += RowStep;
        }
        return found;
    }

    // The marker a pixel shows, or -1. 24-bit visuals store blue, green, red in the low three bytes.
    [[nodiscard]] int MarkerAt(const uint8_t *p) const
    {
        if (p[0] < 243)
            return -1;
        const int r = Level(p[2]), g = Level(p[1]);
        return r < 0 || g < 0 ? -1 : Index[std::size_t(r * 4 + g)];
    }

private:
    static int Level(int v)
    {
        const int level = (v + 42) / 85;
        return std::abs(v - level * 85) <= 12 ? level : -1;
    }

    void ScanRow(const uint8_t *row, int y, std::vector<Sighting> &found) const
    {
        int run = 0, current = -1;
        for (int x = 0; x < Width; ++x) {
            const int m = MarkerAt(row + x * 4);
            run = m == current ? run + 1 : 1;
            current = m;
            if (m >= 0 && m < int(found.size()) && run == RunLength && !found[std::size_t(m)].Seen)
                found[std::size_t(m)] = {true, x - RunLength / 2, y};
        }
    }

    xcb_connection_t *Connection;
    xcb_window_t Root;
    int Width, Height;
    std::array<int, 16> Index{};
};

} // namespace orrelin::bench
