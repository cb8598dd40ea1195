// SPDX-License-Identifier: MIT
#pragma once

#include "skin/FrameMetrics.h"
#include "skin/SkinDescription.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>

namespace orrelin::test {

// A private X server (Xvfb) for running the real binary: with a compositing manager alone, or
// with the window manager named (fluxbox, openbox, xfwm4, metacity, kwin), each with a
// compositor unless told otherwise (xfwm4, metacity and kwin always composite themselves).
class XServer {
public:
    XServer(int width, int height, const QString &windowManager = {}, bool compositor = true);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    [[nodiscard]] bool IsRunning() const { return !Display.isEmpty(); }
    // Whether the window manager asked for runs, announced itself on the root window and has
    // taken a window of its own to manage.
    [[nodiscard]] bool WindowManagerReady() const { return ManagerReady; }
    // Runs program with arguments as a client of this server; its standard output, or a null
    // string when it failed or took longer than 10 s.
    [[nodiscard]] QString Run(const QString &program, const QStringList &arguments) const;
    [[nodiscard]] const QString &DisplayName() const { return Display; }
    // Starts xcompmgr, or stops the one started, and waits until the screen has a compositing
    // manager, or none; StartCompositor is false when it did not come.
    bool StartCompositor();
    void StopCompositor();
    // Asks the window manager to maximise the window both ways, or to stop, as wmctrl -b does.
    bool AskMaximise(const QString &window, bool maximised) const;
    // Gives the bare root window a colour of its own in place of Xvfb's black.
    bool PaintRoot(QRgb colour) const;
    // Whether a compositing manager owns the screen's _NET_WM_CM_S0 selection.
    [[nodiscard]] bool CompositorRuns() const;
    // The environment of a client of this server on the xcb platform.
    [[nodiscard]] QProcessEnvironment ClientEnvironment() const;
    // A screenshot of the whole screen; null when it could not be taken.
    [[nodiscard]] QImage Screenshot() const;
    // Takes screenshots until accept returns true for one, for at most timeoutMs; the last one.
    [[nodiscard]] QImage WaitForScreen(const std::function<bool(const QImage &)> &accept,
                                       int timeoutMs) const;

    // The mapped top-level windows of class windowClass (with a window manager, its clients),
    // in decimal as xdotool names them.
    [[nodiscard]] QStringList Windows(const QString &windowClass) const;
    // The window's rectangle on the screen; null when the window is gone.
    [[nodiscard]] QRect Geometry(const QString &window) const;
    // The window's title; null when the window is gone.
    [[nodiscard]] QString WindowName(const QString &window) const;
    // The client windows the window manager lists, from bottom to top, in decimal.
    [[nodiscard]] QStringList ClientStacking() const;

    // Runs xdotool with arguments: keys, pointer moves, clicks. False when it failed.
    bool Xdotool(const QStringList &arguments) const;
    bool Click(QPoint at, int button = 1) const;
    // Presses the first button at from, waits for taken() to tell that the program has taken
    // the press (it reads the pointer then, so the pointer must stay until then), moves by delta
    // in steps of at most 10 pixels and releases, waiting after each step until follows(movement
    // so far) holds. The first step goes firstStep pixels along delta's larger side (a single
    // pixel, as a hand starts a drag, unless told), and may also leave things as they were: a
    // window manager that takes the drag over moves at the next motion. False when the press was not taken
    // or a step not followed within timeoutMs (the button is released all the same).
    bool Drag(QPoint from, QPoint delta, const std::function<bool()> &taken,
              const std::function<bool(QPoint moved)> &follows, int timeoutMs = 5000,
              int firstStep = 1) const;

private:
    [[nodiscard]] bool ManagesAWindow();
    // The windows a root window property lists, in decimal.
    [[nodiscard]] QStringList RootWindowList(const QString &property) const;

    std::unique_ptr<QProcess> Xvfb;
    std::unique_ptr<QProcess> Compositor;
    std::unique_ptr<QProcess> Manager;
    QTemporaryDir ManagerHome;
    QString Display;
    bool ManagerReady = false;
};

// Where the installed program's Default skin and empty button set put the parts of the group.
class SkinLayout {
public:
    explicit SkinLayout(const QString &programFolder);

    static constexpr int ToolbarHeight = 53;

    // The group window for a middle rectangle in the active, unrolled look, and back.
    [[nodiscard]] QRect GroupFor(const QRect &middle) const;
    [[nodiscard]] QRect MiddleOf(const QRect &group) const;
    // The picture panel of a group window in the active, unrolled look.
    [[nodiscard]] QRect PanelOf(const QRect &group) const;
    // The middle of caption button n (1 close, 2 minimise, 3 maximise, 4 roll) of a group window.
    [[nodiscard]] QPoint ButtonCentre(const QRect &group, int n) const;
    // A spot of the title bar with no button on it.
    [[nodiscard]] static QPoint TitleSpot(const QRect &group) { return group.topLeft() + QPoint(40, 12); }
    // Whether caption button n of the group at group shows its hover look in the screenshot.
    [[nodiscard]] bool ShowsHover(const QImage &shot, const QRect &group, int n) const;
    // Why the screenshot shows no title bar or no border of the group window at group (only
    // the title bar when rolled up); empty when it shows them all.
    [[nodiscard]] QString FramesFault(const QImage &shot, const QRect &group, bool rolledUp = false) const;

    FrameMetrics Frames;
    QColor PanelColour; // the skin's background colour, around and behind the picture
    TitleBarSkin TitleBar;
    QImage ButtonPicture;
    std::array<QImage, CaptionButtonCount> HoverPictures;
};

// Puts the pointer on caption button n of window, wherever the window stands, until the button
// shows its hover look: the program has then handled every pointer event before (and every key),
// and nobody holds the pointer for a move. False when it did not within timeoutMs.
bool HoverOver(const XServer &server, const SkinLayout &layout, const QString &window, int n,
               int timeoutMs = 5000);

// Copies the built program, its skins and an empty button set into folder, as an install would.
[[nodiscard]] bool InstallProgram(const QString &folder);

// A middle click: Qt takes a press as the second of a double click only after a press of the
// same button, so after it a click where the last one was is a click of its own. Given a spot
// where a middle click does nothing, such as SkinLayout::TitleSpot (on a caption button it
// runs the button).
bool EndDoubleClick(const XServer &server, QPoint harmless);

// Text for a rectangle in failure messages: "x,y wxh".
[[nodiscard]] std::string RectText(const QRect &r);

} // namespace orrelin::test
