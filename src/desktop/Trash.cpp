// SPDX-License-Identifier: MIT
#include "desktop/Trash.h"

#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrelin {

namespace {

// Undoes a trash that landed below the current folder: the file goes back to original and the
// stray info record is removed. Returns whether the file is back.
bool PutBack(const QString &relativeTrashed, const QString &original)
{
    const QString misplaced = QDir::current().absoluteFilePath(relativeTrashed);
    const QFileInfo info(misplaced);
    QDir files = info.dir();
    QDir records(files.absoluteFilePath(QStringLiteral("../info")));
    records.remove(info.fileName() + QStringLiteral(".trashinfo"));
    const bool back = QFile::rename(misplaced, original);
    // Qt made both folders for this file alone; remove them when nothing else is in them.
    files.rmdir(files.absolutePath());
    records.rmdir(records.absolutePath());
    return back;
}

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes the whole of bytes to a new file at path; false, with nothing left, when it cannot.
bool WriteNewFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool whole = written == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !whole) {
        ::unlink(path.constData());
        return false;
    }
    return true;
}

// Qt 6.4's moveToTrash looks for the name it decoded, with U+FFFD in place of each byte that
// is no UTF-8, so such a file is moved here by its bytes, into the home trash as the
// freedesktop trash lays it out.
TrashResult MoveToHomeTrashByBytes(const QString &path, const QString &dataHome)
{
    TrashResult result;
    const QByteArray source = PathBytes(AbsolutePath(path));
    struct stat file {};
    if (::lstat(source.constData(), &file) != 0) {
        result.Error = ErrnoText(errno);
        return result;
    }
    const QByteArray trash = PathBytes(dataHome) + "/Trash";
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    for (const QByteArray &folder : {trash, files, info}) {
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
            result.Error = QStringLiteral("The trash could not be made: %1").arg(ErrnoText(errno));
            return result;
        }
    }
    struct stat filesFolder {};
    if (::stat(files.constData(), &filesFolder) != 0 || filesFolder.st_dev != file.st_dev) {
        result.Error =
            QStringLiteral("A file whose name is not UTF-8 can only go to the trash on the disk of the "
                           "home folder.");
        return result;
    }

    const QByteArray name = source.mid(source.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray extension = dot > 0 ? name.mid(dot) : QByteArray();
    const QByteArray record = "[Trash Info]\nPath=" + source.toPercentEncoding("/") + "\nDeletionDate=" +
                              QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n";
    // The record is written whole under a name of its own, then linked in place: a name taken
    // already is left alone, and no half-written record is ever seen.
    const QByteArray pending = info + "/.orrelin-" + QByteArray::number(::getpid()) + ".pending";
    ::unlink(pending.constData());
    if (!WriteNewFile(pending, record)) {
        result.Error = QStringLiteral("The trash's record could not be written: %1").arg(ErrnoText(errno));
        return result;
    }
    QByteArray trashedName;
    for (int n = 1; n < 10000 && trashedName.isEmpty(); ++n) {
        const QByteArray candidate = n == 1 ? name : stem + "." + QByteArray::number(n) + extension;
        if (::link(pending.constData(), (info + "/" + candidate + ".trashinfo").constData()) == 0)
            trashedName = candidate;
        else if (errno != EEXIST)
            break;
    }
    const int linkError = errno;
    ::unlink(pending.constData());
    if (trashedName.isEmpty()) {
        result.Error =
            QStringLiteral("The trash's record could not be written: %1").arg(ErrnoText(linkError));
        return result;
    }
    const QByteArray trashed = files + "/" + trashedName;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, trashed.constData(), RENAME_NOREPLACE) != 0) {
        result.Error = ErrnoText(errno);
        ::unlink((info + "/" + trashedName + ".trashinfo").constData());
        return result;
    }
    result.Moved = true;
    result.TrashedPath = PathFromBytes(trashed);
    return result;
}

} // namespace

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
    if (!NameableByQt(path))
        return MoveToHomeTrashByBytes(path, dataHome);
    QFile file(path);
    if (!file.moveToTrash()) {
        result.Error = file.errorString();
        return result;
    }
    const QString trashed = file.fileName();
    if (!QDir::isAbsolutePath(trashed)) {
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

} // namespace orrelin
