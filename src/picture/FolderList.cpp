// SPDX-License-Identifier: MIT
#include "picture/FolderList.h"

#include "picture/Picture.h"
#include "platform/Paths.h"

#include <QFileSystemWatcher>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace orrelin {

// Lists the pictures of one folder in natural order and works out which entry a step forward or
// back leads to. SetDirectory lists the folder, has FolderListNames filter and sort the names by
// the mask, and leaves no entry current, so the index has to be set again after a new read.
// IndexOfName finds a known name for SteppedIndex to step from, while SteppedIndexFromGone serves
// a name the list has lost. The watcher and Forget only set Stale; the names themselves change in
// the next SetDirectory.
QString PictureMask()
{
    QStringList patterns;
    const QStringList suffixes = SupportedPictureSuffixes();
    for (const QString &suffix : suffixes)
        patterns.append(QStringLiteral("*.") + suffix);
    return patterns.join(u';');
}

QString PictureDialogPatterns()
{
    return PictureMask().replace(u';', u' ');
}

namespace {

bool IsDigit(QChar c)
{
    // Only ASCII digits count; digits of other scripts are compared as ordinary characters.
    return c >= u'0' && c <= u'9';
}

} // namespace

int NaturalCompare(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // By value: leading zeros aside, the longer run is the larger number.
            while (i < a.size() - 1 && a[i] == u'0' && IsDigit(a[i + 1]))
                ++i;
            while (j < b.size() - 1 && b[j] == u'0' && IsDigit(b[j + 1]))
                ++j;
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && IsDigit(a[endA]))
                ++endA;
            while (endB < b.size() && IsDigit(b[endB]))
                ++endB;
            // No run is converted to a number, so its length cannot overflow anything. For img2
            // and img10 the runs are 1 and 2 digits long, which puts img2 first without looking at
            // the digits.
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            // The runs are equally long here, so the first differing digit decides. When none
            // differs, both indexes end up just past their runs, and img01 and img1 count as equal
            // so far.
            for (; i < endA; ++i, ++j) {
                if (a[i] != b[j])
                    return a[i] < b[j] ? -1 : 1;
            }
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is used up: the one with nothing left comes first, as "img" does before "img2".
    const qsizetype restA = a.size() - i;
    const qsizetype restB = b.size() - j;
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

QStringList FolderListNames(const QStringList &entries, const QString &mask)
{
    std::vector<QRegularExpression> patterns;
    const QStringList parts = mask.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        patterns.push_back(QRegularExpression::fromWildcard(part.trimmed(), Qt::CaseInsensitive));

    QStringList names;
    for (const QString &entry : entries) {
        if (entry.isEmpty() || entry.startsWith(u'.'))
            continue;
        // PCRE matches no text holding a lone surrogate, as a byte that is no UTF-8 is held.
        const QString shown = PathForDisplay(entry);
        // An empty mask gives no patterns, and then no entry is kept.
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const QRegularExpression &p) { return p.match(shown).hasMatch(); }))
            names.append(entry);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int natural = NaturalCompare(a, b);
        // Names that compare as equal, such as A.png and a.png, fall back to plain character
        // order. SteppedIndexFromGone counts with this same rule, so the two must change together.
        return natural != 0 ? natural < 0 : a < b;
    });
    return names;
}

int IndexOfName(const QStringList &names, const QString &name)
{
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
    if (direction > 0)
        return index + 1 >= count ? 0 : index + 1;
    // A direction of 0 also steps back. From index -1 this gives count - 1, the last entry.
    return index - 1 < 0 ? count - 1 : index - 1;
}

int SteppedIndexFromGone(const QStringList &names, const QString &name, int direction)
{
    const int count = int(names.size());
    if (count == 0)
        return -1;
    // Counts the entries sorted before name, which is the index name would have now.
    const int place = int(std::count_if(names.begin(), names.end(), [&](const QString &entry) {
        const int natural = NaturalCompare(entry, name);
        return natural != 0 ? natural < 0 : entry < name;
    }));
    // With a, c, e left and d gone, place is 2: next gives 2, which is e, and previous gives (2 +
    // 3 - 1) % 3 = 1, which is c. If z is gone, place is 3 and next wraps to 0.
    return direction > 0 ? place % count : (place + count - 1) % count;
}

FolderList::FolderList(QString folder, QString mask) : Folder(std::move(folder)), Mask(std::move(mask)) {}

FolderList::~FolderList() = default;

bool FolderList::SetDirectory(const QString &folder)
{
    // Checked at every step, so a folder removed since it was read is reported, not stepped in.
    if (!CanReadFolder(folder))
        return false;
    // The canonical paths are only compared when the names differ by case alone, since on a
    // case-sensitive disk those may be two folders.
    const bool sameFolder = folder == Folder || (folder.compare(Folder, Qt::CaseInsensitive) == 0 &&
                                                 CanonicalPath(folder) == CanonicalPath(Folder));
    // Qt's watcher cannot name a folder whose bytes are no UTF-8: such a folder is read at
    // every step.
    const bool watchable = NameableByQt(folder);
    if (Read && sameFolder && !Stale && watchable)
        return true;
    // Watched before it is read, so that nothing added in between is missed.
    if (!Watcher) {
        Watcher = std::make_unique<QFileSystemWatcher>();
        QObject::connect(Watcher.get(), &QFileSystemWatcher::directoryChanged, Watcher.get(),
                         [this] { Stale = true; });
    }
    // A second read of the same folder keeps the watch it already has.
    if (!sameFolder || !Read) {
        if (const QStringList watched = Watcher->directories(); !watched.isEmpty())
            Watcher->removePaths(watched);
        if (watchable)
            Watcher->addPath(folder);
    }
    // Cleared before the listing, so that a change reported afterwards still marks the list as
    // stale.
    Stale = false;
    // Listed by their bytes: Qt 6.4 leaves out the names that are no UTF-8.
    const QStringList entries = ListFiles(folder);
    Folder = folder;
    if (Mask.isEmpty())
        Mask = PictureMask();
    Names = FolderListNames(entries, Mask);
    // The old index belonged to the old names and could point at another picture or past the end.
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
    // The root folder already ends in a slash and must not get a second one.
    return Folder.endsWith(u'/') ? Folder + Names[index] : Folder + u'/' + Names[index];
}

} // namespace orrelin
