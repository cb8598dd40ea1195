// SPDX-License-Identifier: MIT
#include "platform/WindowSystem.h"

#include <QGuiApplication>

// After Qt: X11 headers define macros that break Qt code.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace orrelin {

namespace {

// Talks to the X server over Qt's own xcb connection, mainly to hand the moving of a window to the
// window manager. Each function starts from the connection, which is null on another platform, and
// then does nothing or returns false. SystemMoveSupported asks whether the manager announces the
// request; StartSystemMove and CancelSystemMoveResize send it through SendMoveResize, differing in
// the direction code.
xcb_connection_t *Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb allocates replies with malloc and leaves them to the caller, hence free as the deleter.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Waits for the server's answer. With onlyIfExists a name that nobody has registered gives
// XCB_ATOM_NONE instead of a new atom.
xcb_atom_t Atom(xcb_connection_t *connection, const QByteArray &name, bool onlyIfExists = true)
{
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, onlyIfExists, quint16(name.size()), name.constData()),
            nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<bool> &PositionsKnownOverride()
{
    static std::optional<bool> known;
    return known;
}

} // namespace

bool PositionsKnown()
{
    if (const std::optional<bool> known = PositionsKnownOverride())
        return *known;
    // Wayland does not tell a client where its windows are on the screen.
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

void SetPositionsKnownForTesting(std::optional<bool> known)
{
    PositionsKnownOverride() = known;
}

void FlushWindowSystem()
{
    // xcb holds requests in a buffer; flushing sends them without waiting for an answer.
    if (xcb_connection_t *connection = Connection())
        xcb_flush(connection);
}

bool SystemMoveSupported()
{
    xcb_connection_t *connection = Connection();
    if (!connection)
        return false;
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (supported == XCB_ATOM_NONE || moveResize == XCB_ATOM_NONE || !screen)
        return false;
    // The length is counted in 32-bit units, so up to 4096 atoms are read.
    const Reply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096),
            nullptr),
        &std::free);
    if (!list || list->format != 32 || list->type != XCB_ATOM_ATOM)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(list.get()));
    // The length comes in bytes: 240 bytes are 60 atoms.
    const int count = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, moveResize) != atoms + count;
}

namespace {

// Sends _NET_WM_MOVERESIZE for window with the first button, as the application.
void SendMoveResize(xcb_connection_t *connection, unsigned long window, QPoint root, quint32 direction)
{
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (moveResize == XCB_ATOM_NONE || !screen)
        return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = moveResize;
    constexpr quint32 FirstButton = 1;
    constexpr quint32 FromApplication = 1;
    // A negative coordinate, on a screen left of or above the origin, keeps its bits in the
    // unsigned field.
    message.data.data32[0] = quint32(root.x());
    message.data.data32[1] = quint32(root.y());
    message.data.data32[2] = direction;
    message.data.data32[3] = FirstButton;
    message.data.data32[4] = FromApplication;
    // Sent to the root window with these masks, the message reaches the window manager, which
    // listens for them there; the window it is about is named inside the message.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

bool StartSystemMove(unsigned long window, QPoint root)
{
    xcb_connection_t *connection = Connection();
    if (!connection)
        return false;
    // The press holds the pointer for us; the manager cannot take it while we do.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    constexpr quint32 Move = 8;
    SendMoveResize(connection, window, root, Move);
    return true;
}

void CancelSystemMoveResize(unsigned long window)
{
    if (xcb_connection_t *connection = Connection()) {
        constexpr quint32 Cancel = 11;
        // The position is left at its default.
        SendMoveResize(connection, window, {}, Cancel);
    }
}

} // namespace orrelin
