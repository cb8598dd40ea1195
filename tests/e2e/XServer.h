// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <memory>

namespace orrelin::test {

// A private X server (Xvfb) with a compositing manager, for running the real binary.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    [[nodiscard]] bool IsRunning() const { return !Display.isEmpty(); }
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
    QString Display;
};

} // namespace orrelin::test
