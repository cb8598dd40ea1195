// SPDX-License-Identifier: MIT
#include "desktop/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
