// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <memory>

namespace orrelin::test {

// A private X server (Xvfb) for running the real binary: with a compositing manager alone, or
// with the window manager named (openbox, xfwm4, metacity, kwin), each with a compositor.
class XServer {
public:
    XServer(int width, int height, const QString &windowManager = {});
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    [[nodiscard]] bool IsRunning() const { return !Display.isEmpty(); }
    // Whether the window manager asked for runs and announced itself on the root window.
    [[nodiscard]] bool WindowManagerReady() const { return ManagerReady; }
    // Runs program with arguments as a client of this server; its standard output, or a null
    // string when it failed or took longer than 10 s.
    [[nodiscard]] QString Run(const QString &program, const QStringList &arguments) const;
    [[nodiscard]] const QString &DisplayName() const { return Display; }
    // The environment of a client of this server on the xcb platform.
    [[nodiscard]] QProcessEnvironment ClientEnvironment() const;
    // A screenshot of the whole screen; null when it could not be taken.
    [[nodiscard]] QImage Screenshot() const;
    // Takes screenshots until accept returns true for one, for at most timeoutMs.
    [[nodiscard]] QImage WaitForScreen(const std::function<bool(const QImage &)> &accept,
                                       int timeoutMs) const;

private:
    std::unique_ptr<QProcess> Xvfb;
    std::unique_ptr<QProcess> Compositor;
    std::unique_ptr<QProcess> Manager;
    QString Display;
    bool ManagerReady = false;
};

// Copies the built program, its skins and an empty button set into folder, as an install would.
[[nodiscard]] bool InstallProgram(const QString &folder);

} // namespace orrelin::test
