// SPDX-License-Identifier: MIT
#include "XServer.h"

#include <QElapsedTimer>
#include <QTest>

namespace orrelin::test {

XServer::XServer(int width, int height) : Xvfb(std::make_unique<QProcess>())
{
    // -displayfd lets the server pick a free display and tell us which.
    Xvfb->start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                 QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!Xvfb->waitForStarted(5000))
        return;
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains('\n') && timer.elapsed() < 10000 && Xvfb->state() == QProcess::Running) {
        Xvfb->waitForReadyRead(200);
        out += Xvfb->readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok)
        return;
    Display = QStringLiteral(":%1").arg(number);

    Compositor = std::make_unique<QProcess>();
    Compositor->setProcessEnvironment(ClientEnvironment());
    Compositor->start(QStringLiteral("xcompmgr"), {});
    Compositor->waitForStarted(5000);
}

XServer::~XServer()
{
    for (QProcess *p : {Compositor.get(), Xvfb.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(1000);
        }
    }
}

QProcessEnvironment XServer::ClientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QImage XServer::Screenshot() const
{
    QProcess import;
    import.setProcessEnvironment(ClientEnvironment());
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(10000))
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage XServer::WaitForScreen(const std::function<bool(const QImage &)> &accept, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QImage shot;
    do {
        shot = Screenshot();
        if (!shot.isNull() && accept(shot))
            return shot;
        QTest::qWait(100);
    } while (timer.elapsed() < timeoutMs);
    return shot;
}

} // namespace orrelin::test
