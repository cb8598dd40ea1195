// SPDX-License-Identifier: MIT
#include "desktop/MimeApps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>

namespace orrelin {

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The type's canonical name followed by those of all its ancestors, most specific first.
QStringList TypeAndAncestors(const QString &type)
{
    const QMimeType mimeType = QMimeDatabase().mimeTypeForName(CanonicalMimeType(type));
    if (!mimeType.isValid())
        return {type};
    return QStringList{mimeType.name()} + mimeType.allAncestors();
}

} // namespace

QString CanonicalMimeType(const QString &name)
{
    const QMimeDatabase database;
    QString trimmed = name.trimmed();
    for (const QString &candidate : {trimmed, trimmed.toLower()}) {
        const QMimeType type = database.mimeTypeForName(candidate);
        if (type.isValid())
            return type.name();
    }
    return trimmed;
}

QString MimeTypeOfFile(const QString &path)
{
    return QMimeDatabase().mimeTypeForFile(path).name();
}

MimeAppsList ParseMimeAppsList(const QByteArray &text)
{
    MimeAppsList list;
    QHash<QString, QStringList> *group = nullptr;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (trimmed == u"[Added Associations]")
                group = &list.Added;
            else if (trimmed == u"[Removed Associations]")
                group = &list.Removed;
            else if (trimmed == u"[Default Applications]")
                group = &list.Defaults;
            else
                group = nullptr;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!group || equals <= 0)
            continue;
        const QString type = CanonicalMimeType(line.left(equals));
        (*group)[type] += SplitDesktopList(line.mid(equals + 1).trimmed());
    }
    return list;
}

DesktopApplications::DesktopApplications(XdgEnvironment env, QString ownId)
    : Env(std::move(env)), OwnId(std::move(ownId))
{
    for (const QString &folder : Env.ConfigFolders())
        ReadLevel(folder, false);
    for (const QString &folder : Env.DataFolders())
        ReadLevel(folder + QStringLiteral("/applications"), true);
}

void DesktopApplications::ReadLevel(const QString &folder, bool holdsApplications)
{
    Level level;
    QStringList names;
    for (const QString &desktop : Env.CurrentDesktops)
        names << desktop.toLower() + QStringLiteral("-mimeapps.list");
    names << QStringLiteral("mimeapps.list");
    for (const QString &name : names) {
        const QString path = folder + u'/' + name;
        if (QFileInfo(path).isFile())
            level.Lists.push_back(ParseMimeAppsList(ReadAll(path)));
    }

    if (holdsApplications && QFileInfo(folder).isDir()) {
        QStringList relativePaths;
        const QDir base(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            relativePaths << base.relativeFilePath(it.next());
        relativePaths.sort();
        for (const QString &relative : relativePaths) {
            QString id = relative;
            id.replace(u'/', u'-');
            if (Entries.count(id))
                continue;
            // A file that is no desktop file at all is skipped and masks nothing.
            std::optional<DesktopEntry> entry =
                ReadDesktopEntry(base.filePath(relative), id, Env.MessagesLocale);
            if (!entry)
                continue;
            Installed installed;
            for (const QString &type : entry->MimeTypes)
                installed.MimeTypes << CanonicalMimeType(type);
            if (IsValidApplication(*entry, Env))
                installed.Valid = std::move(entry);
            Entries.emplace(id, std::move(installed));
            level.Ids << id;
        }
    }
    Levels.push_back(std::move(level));
}

const DesktopEntry *DesktopApplications::Find(const QString &id) const
{
    if (id == OwnId)
        return nullptr;
    const auto found = Entries.find(id);
    if (found == Entries.end() || !found->second.Valid)
        return nullptr;
    return &*found->second.Valid;
}

QStringList DesktopApplications::AssociatedWith(const QString &type) const
{
    QStringList result;
    QStringList removed;
    const auto offer = [&](const QString &id) {
        if (!removed.contains(id) && !result.contains(id) && Find(id))
            result << id;
    };
    for (std::size_t index = 0; index < Levels.size(); ++index) {
        const Level &level = Levels[index];
        for (const MimeAppsList &list : level.Lists) {
            for (const QString &id : list.Added.value(type))
                offer(id);
            removed += list.Removed.value(type);
        }
        for (const QString &id : level.Ids) {
            if (Entries.at(id).MimeTypes.contains(type))
                offer(id);
        }
    }
    return result;
}

std::vector<const DesktopEntry *> DesktopApplications::ApplicationsFor(const QString &type) const
{
    QStringList ids;
    for (const QString &candidate : TypeAndAncestors(type)) {
        for (const QString &id : AssociatedWith(candidate)) {
            if (!ids.contains(id))
                ids << id;
        }
    }
    std::vector<const DesktopEntry *> applications;
    for (const QString &id : ids)
        applications.push_back(Find(id));
    return applications;
}

const DesktopEntry *DesktopApplications::DefaultFor(const QString &type) const
{
    // The type's own choices come before any of its ancestors'.
    for (const QString &candidate : TypeAndAncestors(type)) {
        for (const Level &level : Levels) {
            for (const MimeAppsList &list : level.Lists) {
                for (const QString &id : list.Defaults.value(candidate)) {
                    if (const DesktopEntry *entry = Find(id))
                        return entry;
                }
            }
        }
        const QStringList associated = AssociatedWith(candidate);
        if (!associated.isEmpty())
            return Find(associated.front());
    }
    return nullptr;
}

} // namespace orrelin
