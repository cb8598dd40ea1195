// SPDX-License-Identifier: MIT
#include "platform/WindowSystem.h"

#include <QGuiApplication>

// After Qt: X11 headers define macros that break Qt code.
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace orrelin {

void FlushWindowSystem()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
}

void CancelSystemMoveResize(unsigned long window)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static constexpr char name[] = "_NET_WM_MOVERESIZE";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr),
        &std::free);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!atom || atom->atom == XCB_ATOM_NONE || !screen)
        return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom->atom;
    constexpr quint32 Cancel = 11; // _NET_WM_MOVERESIZE_CANCEL
    constexpr quint32 FirstButton = 1;
    constexpr quint32 FromApplication = 1;
    message.data.data32[2] = Cancel;
    message.data.data32[3] = FirstButton;
    message.data.data32[4] = FromApplication;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace orrelin
