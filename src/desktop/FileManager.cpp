// SPDX-License-Identifier: MIT
#include "desktop/FileManager.h"

#include "desktop/DesktopEntry.h"
#include "desktop/MimeApps.h"
#include "platform/Paths.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QUrl>

namespace orrelin {

namespace {

// Reaches the desktop's file manager over D-Bus, or opens a folder with its default application
// when asked to. A call first checks that the service is running or can be started, then sends the
// request without waiting. The caller's fallback runs at once when the check fails, or later from
// the event loop when the reply is an error.
QString FileManagerService()
{
    return QStringLiteral("org.freedesktop.FileManager1");
}

bool FileManagerAvailable(const QDBusConnection &bus)
{
    const QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return false;
    // A running service is the quick answer. Otherwise the bus may know how to start one on
    // demand, and then sending the call is what starts it.
    if (daemon->isServiceRegistered(FileManagerService()))
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(FileManagerService());
}

} // namespace

void CallFileManager(const QDBusConnection &bus, FileManagerMethod method, const QString &path,
                     std::function<void()> otherwise)
{
    // Here the fallback runs before this function returns, so callers must be ready for both
    // timings.
    if (!FileManagerAvailable(bus)) {
        otherwise();
        return;
    }
    const QString name = method == FileManagerMethod::ShowItems ? QStringLiteral("ShowItems")
                                                                : QStringLiteral("ShowItemProperties");
    // The interface has the same name as the service, hence the same function for both arguments.
    QDBusMessage message = QDBusMessage::createMethodCall(
        FileManagerService(), QStringLiteral("/org/freedesktop/FileManager1"), FileManagerService(), name);
    const QString uri = FileUrl(AbsolutePath(path)).toString(QUrl::FullyEncoded);
    // The methods take a list of URIs and a startup id; the id is left empty.
    message << QStringList{uri} << QString();
    // Starting a file manager can take a while; the program goes on meanwhile.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise = std::move(otherwise)](QDBusPendingCallWatcher *finished) {
                         // The watcher has no parent, so it must delete itself, and the fallback
                         // it holds goes with it.
                         finished->deleteLater();
                         if (finished->isError())
                             otherwise();
                     });
}

bool OpenContainingFolder(const QString &path, const XdgEnvironment &env)
{
    const DesktopApplications applications(env);
    const DesktopEntry *handler = applications.DefaultFor(QStringLiteral("inode/directory"));
    if (!handler)
        return false;
    // The handler is given the folder, not the file. Making the path absolute first gives a bare
    // name such as "a.png" a folder to open.
    const std::optional<LaunchCommand> command =
        CommandFor(*handler, SplitPicturePath(AbsolutePath(path)).Folder, env);
    return command && StartDetached(*command);
}

} // namespace orrelin
