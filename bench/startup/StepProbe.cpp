// SPDX-License-Identifier: MIT
// Starts a viewer on the first picture of a folder made by `orrelin_bench_pictures FOLDER stepping
// COUNT`, steps to the next picture again and again as a user would (a key or a click given
// through the X server's test extension), and reports how long each step took until the next
// picture's marker block was on screen. The viewer is stopped at the end.
//   orrelin_step_probe COUNT MODE GAP_MS INPUT TIMEOUT_MS -- COMMAND [ARGUMENT...]
//   MODE settled: each step GAP_MS after the previous picture showed (the first GAP_MS after the
//                 start-up picture showed)
//   MODE rapid:   each step GAP_MS after the previous step was given, shown or not (the first
//                 one second after the start-up picture showed)
//   INPUT key:NAME (Right, space, Next, Page_Down) or click:X,Y (the first mouse button there)
// Prints "start MS", then "step K MS" for K = 1 .. COUNT - 1, MS counted from the moment the
// step was given until that picture or a later one showed, or "step K lost"; exits with 1 if the
// start-up picture never showed.
#include "Markers.h"
#include "Probe.h"
#include "ScreenScan.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using orrelin::bench::Clock;
using orrelin::bench::Ms;
using orrelin::bench::Stop;

std::optional<xcb_keycode_t> Keycode(xcb_connection_t *connection, const std::string &name)
{
    const struct {
        const char *Name;
        xcb_keysym_t Sym;
    } names[] = {{"Right", 0xff53}, {"space", 0x20}, {"Next", 0xff56}, {"Page_Down", 0xff56}};
    xcb_keysym_t sym = 0;
    for (const auto &n : names)
        if (name == n.Name)
            sym = n.Sym;
    if (sym == 0)
        return std::nullopt;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr),
        &std::free);
    if (!map)
        return std::nullopt;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count * map->keysyms_per_keycode; ++i)
        if (syms[i] == sym)
            return xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
    return std::nullopt;
}

void Fake(xcb_connection_t *connection, xcb_window_t root, uint8_t type, uint8_t detail, int x = 0, int y = 0)
{
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, int16_t(x), int16_t(y), 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 8 || std::strcmp(argv[6], "--") != 0) {
        std::fprintf(stderr,
                     "usage: %s COUNT settled|rapid GAP_MS key:NAME|click:X,Y TIMEOUT_MS -- COMMAND...\n",
                     argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const bool settled = std::strcmp(argv[2], "settled") == 0;
    const auto gap = std::chrono::milliseconds(std::atoi(argv[3]));
    const std::string input = argv[4];
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[5]));
    if (count < 2 || count > orrelin::bench::MarkerCount ||
        (!settled && std::strcmp(argv[2], "rapid") != 0)) {
        std::fprintf(stderr, "COUNT must be 2 to %d, MODE settled or rapid\n", orrelin::bench::MarkerCount);
        return 2;
    }

    const orrelin::bench::Screen screen = orrelin::bench::OpenScreen();
    if (!screen.Connection)
        return 2;
    xcb_connection_t *connection = screen.Connection;
    const xcb_window_t root = screen.Root;
    orrelin::bench::ScreenScan scan(connection, root, screen.Width, screen.Height);

    std::optional<xcb_keycode_t> key;
    int clickX = 0, clickY = 0;
    if (input.rfind("key:", 0) == 0) {
        key = Keycode(connection, input.substr(4));
        if (!key) {
            std::fprintf(stderr, "no key %s\n", input.c_str());
            return 2;
        }
    } else if (input.rfind("click:", 0) != 0 ||
               std::sscanf(input.c_str() + 6, "%d,%d", &clickX, &clickY) != 2) {
        std::fprintf(stderr, "INPUT must be key:NAME or click:X,Y\n");
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = orrelin::bench::Launch(argv + 7);

    // The start-up picture.
    std::optional<Clock::time_point> shown;
    orrelin::bench::ScreenScan::Sighting where;
    while (!shown && Clock::now() - start < timeout) {
        const auto found = scan.Look(1);
        if (found[0].Seen) {
            shown = Clock::now();
            where = found[0];
        } else {
            usleep(1000);
        }
    }
    if (!shown) {
        Stop(child);
        xcb_disconnect(connection);
        return 1;
    }
    std::printf("start %.1f\n", Ms(*shown - start));

    // Keys go to the window under the picture's block; a click's pointer rests on its button
    // from now on, so a hover drawn there is not part of the first step.
    if (key) {
        Fake(connection, root, XCB_MOTION_NOTIFY, 0, where.X, where.Y);
        xcb_flush(connection);
        usleep(50000);
        const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
        if (pointer && pointer->child != XCB_NONE)
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, pointer->child, XCB_CURRENT_TIME);
    } else {
        Fake(connection, root, XCB_MOTION_NOTIFY, 0, clickX, clickY);
    }
    xcb_flush(connection);

    std::vector<std::optional<Clock::time_point>> given(static_cast<std::size_t>(count)),
        seen(static_cast<std::size_t>(count));
    int highest = 0; // the highest picture seen so far
    int next = 1;    // the next step to give
    Clock::time_point due = *shown + (settled ? gap : std::chrono::milliseconds(1000));
    Clock::time_point last = Clock::now();
    while (highest < count - 1) {
        const Clock::time_point now = Clock::now();
        if (next < count && now >= due) {
            given[std::size_t(next)] = now;
            if (key) {
                Fake(connection, root, XCB_KEY_PRESS, *key);
                Fake(connection, root, XCB_KEY_RELEASE, *key);
            } else {
                Fake(connection, root, XCB_BUTTON_PRESS, 1);
                Fake(connection, root, XCB_BUTTON_RELEASE, 1);
            }
            xcb_flush(connection);
            last = now;
            ++next;
            // A settled step waits for its picture before the next is due.
            due = settled ? Clock::time_point::max() : now + gap;
        }
        if (next > 1 && now - last > timeout)
            break;
        const auto found = scan.Look(count);
        const Clock::time_point looked = Clock::now();
        for (int i = count - 1; i > highest; --i) {
            if (!found[std::size_t(i)].Seen)
                continue;
            for (int k = highest + 1; k <= i; ++k)
                if (given[std::size_t(k)])
                    seen[std::size_t(k)] = looked;
            highest = i;
            if (settled)
                due = looked + gap;
            break;
        }
        usleep(1000);
    }
    Stop(child);
    xcb_disconnect(connection);

    for (int k = 1; k < count; ++k) {
        if (given[std::size_t(k)] && seen[std::size_t(k)])
            std::printf("step %d %.1f\n", k, Ms(*seen[std::size_t(k)] - *given[std::size_t(k)]));
        else
            std::printf("step %d lost\n", k);
    }
    return 0;
}
