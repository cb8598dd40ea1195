// SPDX-License-Identifier: MIT
// Starts a command and reports how long it took until a screen point shows a colour: the time
// from the start of a process to its first pixels, seen from outside as a user sees it.
//   orrelin_screen_probe X Y RRGGBB TIMEOUT_MS -- COMMAND [ARGUMENT...]
//   orrelin_screen_probe any any RRGGBB TIMEOUT_MS -- COMMAND [ARGUMENT...]
// The second form looks for a block of a marker colour anywhere on the screen, for viewers that
// place their windows themselves.
// Prints the milliseconds on standard output, or exits with 1 on a timeout; the command is
// stopped either way.
#include "Probe.h"
#include "ScreenScan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

bool Near(unsigned a, unsigned b)
{
    return (a > b ? a - b : b - a) <= 12;
}

// Whether the pixel at (x, y) of the root window shows colour (0xRRGGBB), give or take a little.
bool PixelShows(xcb_connection_t *connection, xcb_window_t root, int x, int y, unsigned long colour)
{
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), 1, 1, ~0u);
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection, cookie, nullptr), &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return false;
    const uint8_t *p = xcb_get_image_data(reply.get());
    // 24-bit visuals store blue, green, red in the low three bytes.
    return Near(p[2], (colour >> 16) & 0xFF) && Near(p[1], (colour >> 8) & 0xFF) && Near(p[0], colour & 0xFF);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 7 || std::strcmp(argv[5], "--") != 0) {
        std::fprintf(stderr, "usage: %s X Y RRGGBB TIMEOUT_MS -- COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const bool anywhere = std::strcmp(argv[1], "any") == 0;
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const unsigned long colour = std::strtoul(argv[3], nullptr, 16);
    const int timeoutMs = std::atoi(argv[4]);
    const uint8_t bgr[4] = {uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF),
                            uint8_t((colour >> 16) & 0xFF), 0};

    using orrelin::bench::Clock;
    const orrelin::bench::Screen screen = orrelin::bench::OpenScreen();
    if (!screen.Connection)
        return 2;
    orrelin::bench::ScreenScan scan(screen.Connection, screen.Root, screen.Width, screen.Height);
    const int marker = scan.MarkerAt(bgr);
    if (anywhere && marker < 0) {
        std::fprintf(stderr, "%s is not a marker colour\n", argv[3]);
        xcb_disconnect(screen.Connection);
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = orrelin::bench::Launch(argv + 6);
    int result = 1;
    while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        const bool shows = anywhere ? scan.Look(marker + 1)[std::size_t(marker)].Seen
                                    : PixelShows(screen.Connection, screen.Root, x, y, colour);
        if (shows) {
            std::printf("%.1f\n", orrelin::bench::Ms(Clock::now() - start));
            result = 0;
            break;
        }
        usleep(anywhere ? 1000 : 500);
    }
    orrelin::bench::Stop(child);
    xcb_disconnect(screen.Connection);
    return result;
}
