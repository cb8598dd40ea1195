// SPDX-License-Identifier: MIT
#include "XServer.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>

// After Qt: X11 headers define macros that break Qt code.
#include <xcb/xcb.h>

namespace orrelin::test {

// Brings the display up in stages that build on each other: Xvfb, its display number, an optional
// compositor, then the window manager. A stage that fails ends the constructor early without an
// exception, so success shows in Display and ManagerReady. The other methods hand Display to the
// tools they run or the connections they open, so it has to be set before the first of them is
// called.
XServer::XServer(int width, int height, const QString &windowManager, bool compositor)
    : Xvfb(std::make_unique<QProcess>())
{
    // -displayfd lets the server pick a free display and tell us which.
    Xvfb->start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                 QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!Xvfb->waitForStarted(5000))
        return;
    // The number can arrive in pieces, so output is gathered up to the newline; otherwise the
    // first half of "12" could pass for display 1. The loop also gives up after ten seconds or
    // when the server quits.
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains('\n') && timer.elapsed() < 10000 && Xvfb->state() == QProcess::Running) {
        Xvfb->waitForReadyRead(200);
        out += Xvfb->readAllStandardOutput();
    }
    // "99\n" becomes 99 and then ":99". Empty or non-numeric output clears ok, and Display is left
    // as it was.
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok)
        return;
    Display = QStringLiteral(":%1").arg(number);

    // xfwm4, metacity and KWin composite themselves; the others get xcompmgr when asked.
    const bool ownCompositor =
        windowManager == u"xfwm4" || windowManager == u"metacity" || windowManager == u"kwin";
    // StartCompositor waits until the compositing selection is owned, so the manager started
    // further down finds a compositor already in place.
    if (!ownCompositor && compositor)
        StartCompositor();
    if (windowManager.isEmpty() || windowManager == u"none")
        return;

    // Names must match exactly. An unknown one returns below with Manager still null and
    // ManagerReady not set.
    QStringList command;
    if (windowManager == u"fluxbox")
        command = {QStringLiteral("fluxbox")};
    else if (windowManager == u"openbox")
        command = {QStringLiteral("openbox"), QStringLiteral("--sm-disable")};
    else if (windowManager == u"xfwm4")
        command = {QStringLiteral("xfwm4"), QStringLiteral("--compositor=on"),
                   QStringLiteral("--sm-client-disable")};
    else if (windowManager == u"metacity")
        command = {QStringLiteral("metacity"), QStringLiteral("--sm-disable")};
    else if (windowManager == u"kwin")
        command = {QStringLiteral("kwin_x11")};
    else
        return;
    QProcessEnvironment env = ClientEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q")); // XRender: Xvfb has no GL
    // GTK's accessibility bridge would start a bus of its own that outlives the manager.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    // fluxbox writes its first settings into the home folder: a folder of this server's own.
    if (ManagerHome.isValid())
        env.insert(QStringLiteral("HOME"), ManagerHome.path());
    // When xprop fails, Run gives a null string, which contains nothing, so a failed query counts
    // as not announced yet.
    const auto announced = [&] {
        return Run(QStringLiteral("xprop"),
                   {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QStringLiteral("window id #"));
    };
    // On a busy machine KWin and metacity now and then quit within a second of starting, before
    // they announce themselves; a manager that quits so is started again.
    for (int attempt = 0; attempt < 3 && !ManagerReady; ++attempt) {
        // Each on a session bus of its own: they read their settings from it, and KWin needs one.
        Manager = std::make_unique<QProcess>();
        Manager->setProcessEnvironment(env);
        // Not forwarded: helpers the session starts can outlive it, and would hold the test's
        // output open, so that ctest waits for them until its timeout.
        Manager->setStandardOutputFile(QProcess::nullDevice());
        Manager->setStandardErrorFile(QProcess::nullDevice());
        // The "--" ends the options of dbus-run-session itself, so those in command reach the
        // manager. The session runner exits when its program does, which lets the state of Manager
        // stand for the manager's own.
        Manager->start(QStringLiteral("dbus-run-session"), QStringList{QStringLiteral("--")} + command);
        if (!Manager->waitForStarted(5000))
            return;
        // Ends on whichever comes first: the process quitting, the announcement, or 20 seconds.
        // The result is dropped because the lines below ask again which of them it was.
        static_cast<void>(
            QTest::qWaitFor([&] { return Manager->state() != QProcess::Running || announced(); }, 20000));
        // Only a manager that has quit gets another attempt. One that still runs but stayed silent
        // goes on to the check below, which then yields false and ends the loop.
        if (Manager->state() != QProcess::Running)
            continue;
        // Asked once more since the wait may have timed out; the probe window is tried only after
        // an announcement.
        ManagerReady = announced() && ManagesAWindow();
        return;
    }
}

// True only when xcompmgr has started and the compositing selection has an owner. A started
// process alone is not enough, as it takes the selection a moment later.
bool XServer::StartCompositor()
{
    // The wait at the end accepts any owner of the selection, so a previous compositor still
    // holding it would end that wait at once.
    StopCompositor();
    Compositor = std::make_unique<QProcess>();
    Compositor->setProcessEnvironment(ClientEnvironment());
    Compositor->start(QStringLiteral("xcompmgr"), {});
    return Compositor->waitForStarted(5000) && QTest::qWaitFor([&] { return CompositorRuns(); }, 5000);
}

// Does nothing when no compositor was started here. Otherwise it returns after the selection is
// free, or after five seconds of waiting for that.
void XServer::StopCompositor()
{
    if (!Compositor)
        return;
    // A polite request first, then a kill after three seconds; the second wait collects the killed
    // process before the object is destroyed.
    Compositor->terminate();
    if (!Compositor->waitForFinished(3000))
        Compositor->kill();
    Compositor->waitForFinished(1000);
    Compositor.reset();
    // The server releases the selection when it notices the closed connection, which can be later
    // than the end of the process.
    static_cast<void>(QTest::qWaitFor([&] { return !CompositorRuns(); }, 5000));
}

// Gives the root window a plain colour. False means that the display could not be reached; errors
// of the single requests are not looked at.
bool XServer::PaintRoot(QRgb colour) const
{
    const QByteArray display = Display.toUtf8();
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns an object even on failure, so the error has to be checked before the
    // setup is read, and xcb_disconnect is due in both cases. The screen points into the
    // connection's data: after the disconnect it may be compared with null but not read.
    const xcb_screen_t *screen = xcb_connection_has_error(connection)
                                     ? nullptr
                                     : xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen) {
        // QRgb carries alpha in its top byte, which the mask drops: 0xFF336699 becomes 0x336699.
        const quint32 pixel = colour & 0xFFFFFF; // the 24-bit TrueColor visual Xvfb is started with
        xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXEL, &pixel);
        // Changing the background pixel repaints nothing by itself; the clear does. A width and
        // height of zero reach to the far edges of the window.
        xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
        // A round trip: the root is painted when this returns.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
    return screen != nullptr;
}

// Asks the window manager to maximise or restore a window, by a message to the root window. True
// means the request was sent over a working connection, not that the manager obeyed: callers have
// to watch the window for that.
bool XServer::AskMaximise(const QString &window, bool maximised) const
{
    const QByteArray display = Display.toUtf8();
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const xcb_screen_t *screen = xcb_connection_has_error(connection)
                                     ? nullptr
                                     : xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // The 0 is only_if_exists, so an unknown name gets a new atom instead of none. A missing reply
    // gives XCB_ATOM_NONE.
    const auto atom = [&](const QByteArray &name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    if (screen) {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        // The id is read as decimal, the form Windows and ClientStacking return. A hexadecimal
        // "0x1400003" would turn into 0 here.
        message.window = xcb_window_t(window.toULong());
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = maximised ? 1 : 0; // add or remove
        message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[3] = 2; // as a pager or a user's tool
        // The event mask sends the message to clients that selected substructure events on the
        // root, which is how a window manager listens.
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        // Waiting for this reply flushes the queued event and shows that the server has handled it
        // before the connection closes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
    return screen != nullptr;
}

// Any owner of the selection counts, be it xcompmgr or a manager that composites by itself. A
// failed connection or a missing reply reads as no compositor.
bool XServer::CompositorRuns() const
{
    const QByteArray display = Display.toUtf8();
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        static constexpr char name[] = "_NET_WM_CM_S0";
        // The protocol takes a length, not a terminated string: sizeof counts 14 with the closing
        // zero, and the name has 13 characters.
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

// Runs a tool to its end and returns what it printed. A null result means it did not start, took
// over ten seconds, crashed or gave a non-zero exit code; Xdotool and WindowName rely on telling
// that from an empty result.
QString XServer::Run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(ClientEnvironment());
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // Empty, never null: null says the program failed.
    return output.isNull() ? QStringLiteral("") : output;
}

// Clients go before the server, so that the manager and the compositor can still close down on a
// live display. Each gets three seconds to end before it is killed; pointers never filled are
// skipped.
XServer::~XServer()
{
    for (QProcess *p : {Manager.get(), Compositor.get(), Xvfb.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(1000);
        }
    }
}

// Overrides an inherited DISPLAY, so that programs open on this server and not on the desktop the
// tests run from. WAYLAND_DISPLAY goes because toolkits that see it may prefer that session over
// X.
QProcessEnvironment XServer::ClientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Grabs the whole root window. The image is null when the connection fails, the root is not 24
// bits deep or the data has an unexpected size.
QImage XServer::Screenshot() const
{
    // Read straight from the server: an encoder in between takes seconds over a busy wallpaper.
    const QByteArray display = Display.toUtf8();
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const xcb_screen_t *screen = xcb_connection_has_error(connection)
                                     ? nullptr
                                     : xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QImage shot;
    if (screen && screen->root_depth == 24) {
        const int width = screen->width_in_pixels, height = screen->height_in_pixels;
        // The last argument is the plane mask: all bits set, so no colour bits are left out.
        xcb_get_image_reply_t *reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                              quint16(width), quint16(height), ~0U),
                                nullptr);
        // 24-bit pixels travel in 32-bit units, in the server's byte order (little-endian on
        // every server the tests start).
        if (reply && xcb_get_image_data_length(reply) == qsizetype(width) * height * 4) {
            // The QImage only wraps the reply's buffer, so the deep copy has to be made before the
            // reply is freed. At 800x600 the size check above expects 1,920,000 bytes, rows of
            // 3,200 without padding.
            shot =
                QImage(xcb_get_image_data(reply), width, height, qsizetype(width) * 4, QImage::Format_RGB32)
                    .copy();
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return shot;
}

// Returns the last shot taken, accepted or not, so a caller has to test the image again to know
// whether the wait succeeded. It is null if the last grab failed; accept never sees a null image.
QImage XServer::WaitForScreen(const std::function<bool(const QImage &)> &accept, int timeoutMs) const
{
    QImage shot;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            return !shot.isNull() && accept(shot);
        },
        timeoutMs));
    return shot;
}

// Manager has to be set and running. False also covers a probe that could not be started or one
// that stayed in the client list for five seconds after it was closed.
bool XServer::ManagesAWindow()
{
    // A manager announces itself before it takes windows, and a window mapped in between may
    // stay unmanaged for good: a window of our own shows when the manager takes windows, and
    // is mapped anew until one is taken. Once the manager lists it as a client, it manages what
    // comes after.
    const auto listed = [&] {
        // xdotool prints decimal ids, one per line, and RootWindowList converts to the same form,
        // so both can be compared as strings.
        const QStringList probes =
            Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("orrelin-probe")})
                .split(u'\n', Qt::SkipEmptyParts);
        const QStringList clients = RootWindowList(QStringLiteral("_NET_CLIENT_LIST"));
        return std::any_of(probes.begin(), probes.end(),
                           [&](const QString &window) { return clients.contains(window); });
    };
    QElapsedTimer waiting;
    waiting.start();
    bool managed = false;
    // Each round gives its own probe two seconds to be listed. A manager that quits ends the loop
    // at once instead of using up the 20 seconds.
    while (!managed && waiting.elapsed() < 20000 && Manager->state() == QProcess::Running) {
        QProcess probe;
        probe.setProcessEnvironment(ClientEnvironment());
        probe.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-name"), QStringLiteral("orrelin-probe"), QStringLiteral("-geometry"),
                     QStringLiteral("+0+0"), QStringLiteral("probe")});
        if (!probe.waitForStarted(5000))
            return false;
        managed = QTest::qWaitFor(listed, 2000);
        probe.terminate();
        probe.waitForFinished(5000);
    }
    // Gone from the list too, so that it takes no focus or place from the program to come.
    return managed && QTest::qWaitFor([&] { return !listed(); }, 5000);
}

// Ids of the visible windows whose class matches, as decimal strings. A failed search and one
// without a hit both give an empty list.
QStringList XServer::Windows(const QString &windowClass) const
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--class"), windowClass})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Position on the root window and size as xwininfo reports them. A window that is gone gives a
// null rectangle.
QRect XServer::Geometry(const QString &window) const
{
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    if (info.isEmpty())
        return {};
    // Reads the number after a label and its colon. The optional minus matters for windows partly
    // off the screen, as in "Absolute upper-left X:  -12". A label not found yields 0. Matching is
    // case-sensitive, so "Width" does not hit the "Border width" line.
    const auto number = [&](const char *label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(R"(:\s+(-?\d+))"));
        return re.match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

// Null means the query failed, while a window without a title gives an empty name. The trim
// removes the newline xdotool adds.
QString XServer::WindowName(const QString &window) const
{
    const QString name = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    return name.isNull() ? name : name.trimmed();
}

// The window manager keeps this list from the bottom window to the topmost. Without a manager that
// sets the property it is empty.
QStringList XServer::ClientStacking() const
{
    return RootWindowList(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
}

// Turns the hexadecimal ids xprop prints into decimal ones, in the same order: 0x1400003 becomes
// "20971523". An unset property contains no ids and gives an empty list.
QStringList XServer::RootWindowList(const QString &property) const
{
    const QString list = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), property});
    static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    QStringList ids;
    for (auto it = id.globalMatch(list); it.hasNext();)
        ids << QString::number(it.next().captured().toULongLong(nullptr, 16));
    return ids;
}

// Success is judged by null and not by emptiness, since commands such as mousemove print nothing
// when they work.
bool XServer::Xdotool(const QStringList &arguments) const
{
    return !Run(QStringLiteral("xdotool"), arguments).isNull();
}

// Move and click share one xdotool call, so the pointer is in place before the button goes down.
bool XServer::Click(QPoint at, int button) const
{
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QString::number(button)});
}

// Presses the left button at from, asks taken once, then moves by a nudge and by steps of about
// ten pixels, each of which has to be followed before the next. follows receives the whole offset
// from the start, not the last step, and timeoutMs applies to each move separately.
bool XServer::Drag(QPoint from, QPoint delta, const std::function<bool()> &taken,
                   const std::function<bool(QPoint moved)> &follows, int timeoutMs, int firstStep) const
{
    const auto sign = [](int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    const int longer = std::max(std::abs(delta.x()), std::abs(delta.y()));
    // With a delta of (40, -20), a firstStep of 1 nudges by (1, -1) and one of 8 by (8, -4). The
    // min keeps the nudge from overshooting a short drag, and the test for 0 avoids a division by
    // zero.
    const QPoint nudge = firstStep <= 1 || longer == 0 ? QPoint(sign(delta.x()), sign(delta.y()))
                                                       : delta * std::min(firstStep, longer) / longer;
    // A window manager takes a drag over a little after the motion that asked it to, and moves
    // the window only at a motion after that: while a step is not followed, the pointer twitches
    // off its place and back, as a hand's does.
    const auto moveTo = [&](QPoint moved, const std::function<bool()> &done) {
        const QString x = QString::number(from.x() + moved.x()), y = QString::number(from.y() + moved.y());
        if (!Xdotool({QStringLiteral("mousemove"), x, y}))
            return false;
        QElapsedTimer waited;
        waited.start();
        // Polls for 250 ms between twitches. Both moves of a twitch go in one call, so the pointer
        // is back on its place when the next poll begins.
        while (!QTest::qWaitFor(done, 250)) {
            if (waited.hasExpired(timeoutMs) ||
                !Xdotool({QStringLiteral("mousemove"), QString::number(from.x() + moved.x() + 1), y,
                          QStringLiteral("mousemove"), x, y}))
                return false;
        }
        return true;
    };
    bool followed = Xdotool({QStringLiteral("mousemove"), QString::number(from.x()),
                             QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")}) &&
                    taken() &&
                    // A window manager that takes the drag over counts from the press and may move the
                    // window only at a later motion; the program alone follows at once.
                    moveTo(nudge, [&] { return follows(nudge) || (Manager && follows(QPoint())); });
    // Rounds up: 40 pixels make 4 steps, 41 make 5, and no distance still makes 1. Every offset is
    // taken from the full delta, so rounding does not add up and the last step lands exactly on
    // delta.
    const int steps = std::max(1, (longer + 9) / 10);
    for (int i = 1; i <= steps && followed; ++i) {
        const QPoint moved = delta * i / steps;
        followed = moveTo(moved, [&] { return follows(moved); });
    }
    // The release comes first in the expression, so the button goes up even after a step that
    // failed; otherwise it would stay pressed for whatever the test does next.
    return Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}) && followed;
}

// Copies the binary and its skins into a folder that has to exist already. QFile::copy does not
// overwrite, so a second install into the same folder returns false.
bool InstallProgram(const QString &folder)
{
    const QString binary = QStringLiteral(ORRELIN_BINARY);
    const QString target = folder + QStringLiteral("/orrelin");
    if (!QFile::copy(binary, target))
        return false;
    QFile::setPermissions(target, QFile::permissions(binary));
    const QDir source(QStringLiteral(ORRELIN_PROGRAM_DIR));
    QDirIterator it(source.path() + QStringLiteral("/Skins"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path relative to the program folder keeps the tree: Skins/Default/values.ini ends up
        // under the same subfolders. They are made first because QFile::copy creates none.
        const QString copy = folder + u'/' + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (!QFile::copy(file, copy))
            return false;
    }
    return QDir().mkpath(folder + QStringLiteral("/Buttons/Default"));
}

// Reads the skin from the installed copy, so InstallProgram has to have filled the folder before.
SkinLayout::SkinLayout(const QString &programFolder)
{
    const QString skin = programFolder + QStringLiteral("/Skins/Default/");
    const IniFile values(skin + QStringLiteral("values.ini"));
    const MiddleSkinValues middle = ReadMiddleSkinValues(values);
    Frames = middle.Frames;
    // The mask keeps each component within 0 to 255, the range QColor accepts.
    PanelColour = QColor(middle.BackgroundColor[0] & 0xFF, middle.BackgroundColor[1] & 0xFF,
                         middle.BackgroundColor[2] & 0xFF);
    TitleBar = ReadTitleBarSkin(values);
    ButtonPicture = LoadPicture(skin + QStringLiteral("active_min.png"));
    for (std::size_t n = 0; n < HoverPictures.size(); ++n)
        HoverPictures[n] = LoadPicture(skin + QString::fromUtf16(CaptionButtonFileNames[n].MouseOver));
}

// Compares a single pixel, the button's centre on the screen, with the centre of the hover
// picture. n counts from 1, so button 1 uses element 0. A difference of up to 3 per channel
// passes: 200 against 203 matches, against 204 it does not. A picture that failed to load or a
// centre off the screen gives false.
bool SkinLayout::ShowsHover(const QImage &shot, const QRect &group, int n) const
{
    const QImage &hover = HoverPictures[std::size_t(n - 1)];
    const QPoint centre = ButtonCentre(group, n);
    if (hover.isNull() || !shot.rect().contains(centre))
        return false;
    const QColor seen = shot.pixelColor(centre);
    const QColor drawn = hover.pixelColor(hover.width() / 2, hover.height() / 2);
    return std::abs(seen.red() - drawn.red()) <= 3 && std::abs(seen.green() - drawn.green()) <= 3 &&
           std::abs(seen.blue() - drawn.blue()) <= 3;
}

// Every poll reads the geometry and places the pointer anew, so a window that is still moving is
// caught up with. A shot taken before the button is repainted just leads to another poll.
bool HoverOver(const XServer &server, const SkinLayout &layout, const QString &window, int n, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            const QRect group = server.Geometry(window);
            const QPoint centre = layout.ButtonCentre(group, n);
            return server.Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                                   QString::number(centre.y())}) &&
                   layout.ShowsHover(server.Screenshot(), group, n);
        },
        timeoutMs);
}

// The inverse of MiddleOf. With frames of 4 left, 20 top, 4 right and 6 bottom, a middle at
// 100,100 of 200x150 gives a group at 96,80 of 208x176.
QRect SkinLayout::GroupFor(const QRect &middle) const
{
    return middle.adjusted(-Frames.LeftWidth, -Frames.TopHeight, Frames.RightWidth, Frames.BottomHeight);
}

QRect SkinLayout::MiddleOf(const QRect &group) const
{
    return group.adjusted(Frames.LeftWidth, Frames.TopHeight, -Frames.RightWidth, -Frames.BottomHeight);
}

// Only the top edge moves, down by the toolbar's height; the other three edges are those of the
// middle.
QRect SkinLayout::PanelOf(const QRect &group) const
{
    return MiddleOf(group).adjusted(0, ToolbarHeight, 0, 0);
}

// n counts from 1. The group's width goes into the origin, so the centre has to be computed again
// after a resize. Half the size of the one ButtonPicture is used for every button.
QPoint SkinLayout::ButtonCentre(const QRect &group, int n) const
{
    const ButtonPlacement &p = TitleBar.ButtonPlacements[std::size_t(n - 1)][Look::Active];
    return group.topLeft() + ButtonOriginFor(p, group.width()) +
           QPoint(ButtonPicture.width() / 2, ButtonPicture.height() / 2);
}

// Returns an empty string when the frames show, otherwise the first one missing. A frame counts as
// missing when its test spot has exactly the background colour, so the background must differ from
// the skin's colours. The shot must not be null.
QString SkinLayout::FramesFault(const QImage &shot, const QRect &group, bool rolledUp) const
{
    // Far from where the tests place windows: the screen's own colour.
    const QRgb background = shot.pixel(5, shot.height() - 5);
    const QRect middle = MiddleOf(group);
    // The title bar has to stay first: for a rolled-up group the loop stops after this entry.
    const std::pair<const char *, QPoint> frames[] = {
        {"title bar", TitleSpot(group)},
        {"left border", QPoint(group.left() + Frames.LeftWidth / 2, middle.center().y())},
        {"right border", QPoint(group.right() - Frames.RightWidth / 2, middle.center().y())},
        {"bottom border", QPoint(middle.center().x(), group.bottom() - Frames.BottomHeight / 2)}};
    for (const auto &[name, at] : frames) {
        // A spot outside the shot is passed over, so a group partly off the screen is judged by
        // the frames that can be seen.
        if (shot.rect().contains(at) && shot.pixel(at) == background)
            return QStringLiteral("no %1 at %2, %3").arg(QString::fromLatin1(name)).arg(at.x()).arg(at.y());
        if (rolledUp)
            break;
    }
    return {};
}

// Clicks button 2, the middle one, between two left clicks, so that the second does not pair with
// the first as a double click.
bool EndDoubleClick(const XServer &server, QPoint harmless)
{
    return server.Click(harmless, 2);
}

// Position, then size: "96,80 208x176".
std::string RectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace orrelin::test
