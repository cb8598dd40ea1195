// SPDX-License-Identifier: MIT
#include "desktop/MimeApps.h"

#include "desktop/KeyFileLine.h"
#include "platform/Paths.h"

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

// The type's canonical name followed by those of all its ancestors, most specific first. Qt
// makes every type a child of application/octet-stream; that parent is left out, or the hex
// editors would be offered for every picture, as no file manager does.
QStringList TypeAndAncestors(const QString &type)
{
    const QMimeType mimeType = QMimeDatabase().mimeTypeForName(CanonicalMimeType(type));
    if (!mimeType.isValid())
        return {type};
    QStringList types = mimeType.allAncestors();
    types.removeAll(QStringLiteral("application/octet-stream"));
    types.prepend(mimeType.name());
    return types;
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
    // Qt cannot open a file whose name is no UTF-8 to look at its contents: it is handed open.
    if (QFile file; !NameableByQt(path) && OpenForReading(file, path))
        return QMimeDatabase().mimeTypeForFileNameAndData(PathForDisplay(path), &file).name();
    return QMimeDatabase().mimeTypeForFile(path).name();
}

MimeAppsList ParseMimeAppsList(const QByteArray &text)
{
    MimeAppsList list;
    QHash<QString, QStringList> *group = nullptr;
    for (const KeyFileLine &line : KeyFileLines(text)) {
        if (line.What == KeyFileLine::Kind::Group) {
            if (line.Text == u"[Added Associations]")
                group = &list.Added;
            else if (line.Text == u"[Removed Associations]")
                group = &list.Removed;
            else if (line.Text == u"[Default Applications]")
                group = &list.Defaults;
            else
                group = nullptr;
            continue;
        }
        if (group && line.What == KeyFileLine::Kind::Entry)
            (*group)[CanonicalMimeType(line.Key)] += SplitDesktopList(line.Value);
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
        if (!QFileInfo(path).isFile())
            continue;
        MimeAppsList list = ParseMimeAppsList(ReadAll(path));
        // Only the plain mimeapps.list may add or remove associations; a desktop's own list
        // names defaults alone.
        if (name != u"mimeapps.list") {
            list.Added.clear();
            list.Removed.clear();
        }
        level.Lists.push_back(std::move(list));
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
    // Desktop files of the folders already walked: a list cannot add an association to an
    // application installed in a folder more important than its own.
    QStringList installedAbove;
    const auto offer = [&](const QString &id) {
        if (!removed.contains(id) && !result.contains(id) && Find(id))
            result << id;
    };
    for (const Level &level : Levels) {
        for (const MimeAppsList &list : level.Lists) {
            for (const QString &id : list.Added.value(type)) {
                if (!installedAbove.contains(id))
                    offer(id);
            }
            removed += list.Removed.value(type);
        }
        for (const QString &id : level.Ids) {
            if (Entries.at(id).MimeTypes.contains(type))
                offer(id);
        }
        installedAbove += level.Ids;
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
    // The type's own choices come before any of its ancestors'. A default counts only while it
    // is still associated with the type: a removed association takes the default with it.
    for (const QString &candidate : TypeAndAncestors(type)) {
        const QStringList associated = AssociatedWith(candidate);
        for (const Level &level : Levels) {
            for (const MimeAppsList &list : level.Lists) {
                for (const QString &id : list.Defaults.value(candidate)) {
                    if (associated.contains(id))
                        return Find(id);
                }
            }
        }
        if (!associated.isEmpty())
            return Find(associated.front());
    }
    return nullptr;
}

} // namespace orrelin
