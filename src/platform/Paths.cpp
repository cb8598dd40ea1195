// SPDX-License-Identifier: MIT
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace orrelin {

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString SettingsPathFor(const QString &executablePath)
{
    const qsizetype slash = executablePath.lastIndexOf(u'/');
    const qsizetype dot = executablePath.lastIndexOf(u'.');
    // A dot that starts the file name ("./.orrelin") marks no extension.
    if (dot > slash + 1)
        return executablePath.left(dot) + QStringLiteral(".ini");
    return executablePath + QStringLiteral(".ini");
}

QString SettingsLocation(const QString &executablePath, const QString &configHome)
{
    QString besideBinary = SettingsPathFor(executablePath);
    const QFileInfo binary(executablePath);
    if (!QFileInfo::exists(binary.path() + u'/' + QString::fromUtf16(SharedInstallMarker)))
        return besideBinary;
    return configHome + QStringLiteral("/orrelin/") + QFileInfo(besideBinary).fileName();
}

QString JoinPath(const QString &folder, const QString &relative)
{
    QString rel = relative;
    rel.replace(u'\\', u'/');
    if (folder.isEmpty())
        return rel;
    if (rel.isEmpty())
        return folder;
    if (folder.endsWith(u'/') || rel.startsWith(u'/'))
        return folder + rel;
    return folder + u'/' + rel;
}

QString ResolvePathNoCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        const QString exact = JoinPath(resolved, part);
        if (QFileInfo::exists(exact) || part == u"." || part == u"..") {
            resolved = exact;
            continue;
        }
        const QDir dir(resolved.isEmpty() ? QStringLiteral(".") : resolved);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
            return entry.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (match == entries.end())
            return path;
        resolved = JoinPath(resolved, *match);
    }
    return resolved;
}

QString FindInFolder(const QString &folder, const QString &relative)
{
    return ResolvePathNoCase(JoinPath(folder, relative));
}

PathParts SplitPicturePath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

QStringList ListSubfolders(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

} // namespace orrelin
