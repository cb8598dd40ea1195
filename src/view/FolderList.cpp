// SPDX-License-Identifier: MIT
#include "view/FolderList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace orrelin {

// Keeps the sorted names of a folder's files that match a mask, and the rules for stepping through
// them. SetDirectory reads the folder, has FolderListNames filter and sort the entries, and resets
// ItemIndex to -1, for which FileName gives an empty path.
QStringList FolderListNames(const QStringList &entries, const QString &mask)
{
    std::vector<QRegularExpression> patterns;
    // "*.jpg; *.png" gives two patterns, the second trimmed of its space. An empty mask gives
    // none, so no name matches.
    const QStringList parts = mask.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        patterns.push_back(QRegularExpression::fromWildcard(part.trimmed(), Qt::CaseInsensitive));

    QStringList names;
    for (const QString &entry : entries) {
        if (entry.isEmpty() || entry.startsWith(u'.'))
            continue;
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const QRegularExpression &p) { return p.match(entry).hasMatch(); }))
            names.append(entry);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Names equal but for case are ordered by a case-sensitive comparison, so "B.jpg" always
        // comes before "b.jpg".
        const int noCase = a.compare(b, Qt::CaseInsensitive);
        return noCase != 0 ? noCase < 0 : a < b;
    });
    return names;
}

int IndexOfName(const QStringList &names, const QString &name)
{
    // An exact match wins, since a folder may hold two names that differ only in case.
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0)
        return int(exact);
    const auto match = std::find_if(names.begin(), names.end(), [&](const QString &entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return match == names.end() ? -1 : int(match - names.begin());
}

int SteppedIndex(int index, int count, int direction)
{
    if (count <= 0)
        return -1;
    // Steps wrap: with 3 names, forward from 2 gives 0 and back from 0 gives 2. From -1, forward
    // gives 0 and back gives 2.
    if (direction > 0)
        return index + 1 >= count ? 0 : index + 1;
    return index - 1 < 0 ? count - 1 : index - 1;
}

FolderList::FolderList(QString folder, QString mask) : Folder(std::move(folder)), Mask(std::move(mask)) {}

bool FolderList::SetDirectory(const QString &folder)
{
    // Checked at every step, so a folder removed since it was read is reported, not stepped in.
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const bool sameFolder =
        folder == Folder || (folder.compare(Folder, Qt::CaseInsensitive) == 0 &&
                             info.canonicalFilePath() == QFileInfo(Folder).canonicalFilePath());
    // The same folder is not read again, so Names and ItemIndex survive.
    if (Read && sameFolder)
        return true;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    Folder = folder;
    Names = FolderListNames(entries, Mask);
    ItemIndex = -1;
    Read = true;
    return true;
}

QString FolderList::FileName() const
{
    return PathOf(ItemIndex);
}

QString FolderList::PathOf(int index) const
{
    if (index < 0 || index >= Names.size())
        return {};
    return Folder.endsWith(u'/') ? Folder + Names[index] : Folder + u'/' + Names[index];
}

} // namespace orrelin
