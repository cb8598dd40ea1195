// SPDX-License-Identifier: MIT
#pragma once

// What the screen probes share: the X screen they watch, the command they time, and the clock.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace orrelin::bench {

using Clock = std::chrono::steady_clock;

[[nodiscard]] inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The display's first screen; Connection is null, with a message said, when there is no display.
struct Screen {
    xcb_connection_t *Connection = nullptr;
    xcb_window_t Root = 0;
    int Width = 0, Height = 0;
};

[[nodiscard]] inline Screen OpenScreen()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        std::fprintf(stderr, "no X display\n");
        return {};
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return {connection, screen->root, screen->width_in_pixels, screen->height_in_pixels};
}

// Starts the command argv (null-terminated, program first) as a child process.
[[nodiscard]] inline pid_t Launch(char **argv)
{
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    return child;
}

// Asks the child to end, ends it when it has not within two seconds, and reaps it.
inline void Stop(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace orrelin::bench
