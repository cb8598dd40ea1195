// SPDX-License-Identifier: MIT
#include "platform/DesktopActions.h"

#include "platform/MimeApps.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

namespace orrelin {

namespace {

// Carries out desktop tasks for the viewer: trashing a file, offering it to the clipboard, showing
// it in a file manager, opening its folder, reading its details and finding an application's icon.
// The functions share no state and need no order among themselves. Most answer directly, but
// CallFileManager returns before the file manager has replied and reports failure through its
// callback, which lets a caller fall back on something like OpenContainingFolder. The name
// returned here serves as both the bus service and the interface of those calls.
QString FileManagerService()
{
    return QStringLiteral("org.freedesktop.FileManager1");
}

// Undoes a trash that landed below the current folder: the file goes back to original and the
// stray info record is removed. Returns whether the file is back.
bool PutBack(const QString &relativeTrashed, const QString &original)
{
    // With /home/u as the current folder, "files/a.png" stands for /home/u/files/a.png, and its
    // record is /home/u/info/a.png.trashinfo.
    const QString misplaced = QDir::current().absoluteFilePath(relativeTrashed);
    const QFileInfo info(misplaced);
    QDir files = info.dir();
    QDir records(files.absoluteFilePath(QStringLiteral("../info")));
    records.remove(info.fileName() + QStringLiteral(".trashinfo"));
    // QFile::rename does not overwrite, so if something new has taken the original name the file
    // stays where it is and false is returned.
    const bool back = QFile::rename(misplaced, original);
    // Qt made both folders for this file alone; remove them when nothing else is in them.
    files.rmdir(files.absolutePath());
    records.rmdir(records.absolutePath());
    return back;
}

bool FileManagerAvailable(const QDBusConnection &bus)
{
    const QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return false;
    // A registered service is already running; only when there is none is the list of services the
    // bus could start fetched.
    if (daemon->isServiceRegistered(FileManagerService()))
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(FileManagerService());
}

} // namespace

// Two conditions are checked before Qt touches the file, and the path Qt reports is checked
// afterwards, since its success alone does not prove that the file reached the real trash.
TrashResult MoveToTrash(const QString &path)
{
    TrashResult result;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt 6.4 uses a relative XDG_DATA_HOME as it stands, which puts the trash below whatever
    // folder we run in.
    if (!QDir::isAbsolutePath(dataHome)) {
        result.Error = QStringLiteral("The data folder \"%1\" is not an absolute path.").arg(dataHome);
        return result;
    }
    // Qt 6.4 moves the file into ./files and reports success when the data folder is missing.
    if (!QDir().mkpath(dataHome)) {
        result.Error = QStringLiteral("The folder \"%1\" could not be created.").arg(dataHome);
        return result;
    }
    QFile file(path);
    if (!file.moveToTrash()) {
        result.Error = file.errorString();
        return result;
    }
    // After a successful move the QFile carries the file's new path, no longer the one it was
    // opened with.
    const QString trashed = file.fileName();
    if (!QDir::isAbsolutePath(trashed)) {
        // PutBack does its work inside this condition, and the message then depends on whether the
        // file is back.
        result.Error = PutBack(trashed, path)
                           ? QStringLiteral("The trash could not be found.")
                           : QStringLiteral("The trash could not be found; the file was left in \"%1\".")
                                 .arg(QDir::current().absoluteFilePath(trashed));
        return result;
    }
    result.Moved = true;
    result.TrashedPath = trashed;
    return result;
}

std::unique_ptr<QMimeData> FileCopyData(const QString &path)
{
    // The path is made absolute because the program that pastes has a current folder of its own.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    auto data = std::make_unique<QMimeData>();
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"),
                  QByteArrayLiteral("copy\n") + url.toEncoded());
    // "0" tells KDE's file manager that the file was not cut, so pasting leaves the original in
    // place.
    data->setData(QStringLiteral("application/x-kde-cutselection"), QByteArrayLiteral("0"));
    return data;
}

// otherwise runs at most once, either before this returns or later from the event loop, so
// whatever it captures must still be alive then. It must hold a function, as calling an empty
// std::function throws.
void CallFileManager(const QDBusConnection &bus, FileManagerMethod method, const QString &path,
                     std::function<void()> otherwise)
{
    if (!FileManagerAvailable(bus)) {
        otherwise();
        return;
    }
    const QString name = method == FileManagerMethod::ShowItems ? QStringLiteral("ShowItems")
                                                                : QStringLiteral("ShowItemProperties");
    QDBusMessage message = QDBusMessage::createMethodCall(
        FileManagerService(), QStringLiteral("/org/freedesktop/FileManager1"), FileManagerService(), name);
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // Both methods take a list of URIs and a startup id, so the order and types of these arguments
    // matter.
    message << QStringList{uri} << QString();
    // Starting a file manager can take a while; the program goes on meanwhile.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise = std::move(otherwise)](QDBusPendingCallWatcher *finished) {
                         // The watcher has no parent and must free itself; this waits for the
                         // event loop because it is still emitting its signal.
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
    // absolutePath leaves out the file's name: for /home/u/a.png the handler is given /home/u.
    const std::optional<LaunchCommand> command = CommandFor(*handler, QFileInfo(path).absolutePath(), env);
    return command && StartDetached(*command);
}

FileProperties ReadFileProperties(const QString &path)
{
    const QFileInfo info(path);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    FileProperties properties;
    properties.Name = info.fileName();
    properties.Folder = info.absolutePath();
    properties.TypeName = type.name();
    properties.TypeDescription = type.comment();
    properties.Size = info.size();
    // Asks the reader for the size alone, without having it read the whole picture into an image.
    properties.PictureSize = QImageReader(path).size();
    properties.Modified = info.lastModified();
    return properties;
}

// The first source that yields an icon wins. An absolute Icon path is settled by itself: if no
// file is there, the fallback is used without a search in the theme or the pixmaps folders.
QIcon ApplicationIcon(const DesktopEntry &entry, const XdgEnvironment &env, const QIcon &fallback)
{
    const QString &name = entry.Icon;
    if (name.isEmpty())
        return fallback;
    if (QDir::isAbsolutePath(name))
        return QFileInfo(name).isFile() ? QIcon(name) : fallback;
    const QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull())
        return themed;
    // Older applications keep their icon in a pixmaps folder rather than in the theme.
    for (const QString &folder : env.DataFolders()) {
        // The empty suffix comes first for names that already carry an extension. All four are
        // tried in one folder before the next, so an earlier data folder wins whatever the format.
        for (const QString &suffix :
             {QString(), QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".xpm")}) {
            const QString candidate = folder + QStringLiteral("/pixmaps/") + name + suffix;
            if (QFileInfo(candidate).isFile())
                return QIcon(candidate);
        }
    }
    return fallback;
}

} // namespace orrelin
