// SPDX-License-Identifier: MIT
#include "platform/CompositorWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

// After Qt: X11 headers define macros that break Qt code.
#include <cstdlib>
#include <memory>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace orrelin {

namespace {

// Finds out whether the X selection that announces a compositing manager has an owner, and signals
// when that changes. The constructor looks up the selection's atom, subscribes to owner changes
// through XFixes and makes a first check; a matching native event then queues another Check, which
// asks the server. This function returns the connection Qt itself uses, so the events arrive in
// Qt's own event loop, or null when Qt does not run on X11.
xcb_connection_t *Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The XFixes extension, spoken to directly: its client library is not among our build's. Qt has
// already agreed a version of it on this connection.
xcb_extension_t XFixes = {"XFIXES", 0};

// The request as it goes over the wire, 16 bytes without padding, so order and widths must stay.
// xcb fills in the opcodes and the length when it sends.
struct SelectSelectionInputRequest {
    quint8 MajorOpcode;
    quint8 MinorOpcode;
    quint16 Length;
    quint32 Window;
    quint32 Selection;
    quint32 EventMask;
};

// The leading fields of the event, laid over the raw bytes in nativeEventFilter; order and widths
// must match the protocol.
struct SelectionNotifyEvent {
    quint8 ResponseType;
    quint8 Subtype;
    quint16 Sequence;
    quint32 Window;
    quint32 Owner;
    quint32 Selection;
};

constexpr quint8 SelectSelectionInput = 2;
// A new owner, the owner's window destroyed, the owner's client gone.
constexpr quint32 EveryOwnerChange = 1 | 2 | 4;

} // namespace

CompositorWatch::CompositorWatch(QObject *parent) : QObject(parent)
{
    xcb_connection_t *connection = Connection();
    if (!connection)
        return;
    // The screen is the number after the dot: DISPLAY ":0.1" gives 1 and the selection
    // _NET_WM_CM_S1.
    int screenNumber = 0;
    const QByteArray display = qgetenv("DISPLAY");
    char *host = nullptr;
    int displayNumber = 0;
    if (xcb_parse_display(display.constData(), &host, &displayNumber, &screenNumber) == 0)
        screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stopping at rem 1 keeps the iterator on a real screen when the number is too high.
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr),
        &std::free);
    if (!atom || !screen)
        return;
    Selection = atom->atom;

    const xcb_query_extension_reply_t *fixes = xcb_get_extension_data(connection, &XFixes);
    if (fixes && fixes->present) {
        SelectSelectionInputRequest request = {};
        request.Window = screen->root;
        request.Selection = Selection;
        request.EventMask = EveryOwnerChange;
        // xcb_send_request uses the two entries before the one it is given for itself, so the
        // request sits at index 2.
        iovec parts[4] = {};
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        const xcb_protocol_request_t protocol = {1, &XFixes, SelectSelectionInput, 1};
        xcb_send_request(connection, 0, parts + 2, &protocol);
        xcb_flush(connection);
        // The server assigns extension event numbers at run time. A value of 0 or more also tells
        // the destructor that the filter was installed.
        OwnerChangeEvent = fixes->first_event;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Checking after subscribing means no change can slip between the two. Nothing can be
    // connected to Changed yet, so a new watch's state is read from Running.
    Check();
}

CompositorWatch::~CompositorWatch()
{
    if (OwnerChangeEvent >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void CompositorWatch::Check()
{
    xcb_connection_t *connection = Connection();
    if (!connection || Selection == 0)
        return;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, Selection), nullptr),
        &std::free);
    // A missing reply counts as no manager.
    const bool running = owner && owner->owner != XCB_NONE;
    if (running == Composited)
        return;
    Composited = running;
    Q_EMIT Changed(running);
}

bool CompositorWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const SelectionNotifyEvent *>(message);
    // The top bit of the type marks events sent by another client, so it is masked off before
    // comparing.
    if ((event->ResponseType & 0x7F) == OwnerChangeEvent && event->Selection == Selection) {
        // Asked after the event is handled: no round trip to the server from inside Qt's own
        // event handling.
        QMetaObject::invokeMethod(this, &CompositorWatch::Check, Qt::QueuedConnection);
    }
    return false;
}

} // namespace orrelin
