// SPDX-License-Identifier: MIT
#include "XServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace orrelin::test {

XServer::XServer(int width, int height, const QString &windowManager) : Xvfb(std::make_unique<QProcess>())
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

    // xfwm4, metacity and KWin composite themselves; openbox and a bare server get xcompmgr.
    const bool ownCompositor =
        windowManager == u"xfwm4" || windowManager == u"metacity" || windowManager == u"kwin";
    if (!ownCompositor) {
        Compositor = std::make_unique<QProcess>();
        Compositor->setProcessEnvironment(ClientEnvironment());
        Compositor->start(QStringLiteral("xcompmgr"), {});
        Compositor->waitForStarted(5000);
    }
    if (windowManager.isEmpty() || windowManager == u"none")
        return;

    QStringList command;
    if (windowManager == u"openbox")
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
    // Each on a session bus of its own: they read their settings from it, and KWin needs one.
    Manager = std::make_unique<QProcess>();
    QProcessEnvironment env = ClientEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q")); // XRender: Xvfb has no GL
    Manager->setProcessEnvironment(env);
    // Not forwarded: helpers the session starts can outlive it, and would hold the test's
    // output open, so that ctest waits for them until its timeout.
    Manager->setStandardOutputFile(QProcess::nullDevice());
    Manager->setStandardErrorFile(QProcess::nullDevice());
    Manager->start(QStringLiteral("dbus-run-session"), QStringList{QStringLiteral("--")} + command);
    if (!Manager->waitForStarted(5000))
        return;
    QElapsedTimer waiting;
    waiting.start();
    while (waiting.elapsed() < 20000 && Manager->state() == QProcess::Running) {
        if (Run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id #"))) {
            ManagerReady = true;
            break;
        }
        QTest::qWait(200);
    }
    // A moment more: a manager announces itself before it manages the windows already there.
    QTest::qWait(1000);
}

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
        const QString copy = folder + u'/' + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (!QFile::copy(file, copy))
            return false;
    }
    return QDir().mkpath(folder + QStringLiteral("/Buttons/Default"));
}

} // namespace orrelin::test
