// SPDX-License-Identifier: MIT
#include "desktop/FileRename.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstring>

namespace orrelin {

// Supports renaming a file in place: finding the part of a name before the extension, turning
// edited text back into the real name, and doing the rename with a message for each failure. For
// "a.tar.gz" the stem is "a.tar", 5 characters long, since the last dot counts. Text typed over a
// displayed name should pass through NameFromEdited before RenameInPlace, or bytes that are no
// UTF-8 would be lost.
qsizetype NameStemLength(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : name.size();
}

QString NameFromEdited(const QString &original, const QString &edited)
{
    if (NameableByQt(original))
        return edited;
    // What each U+FFFD shown stood for: a byte that is no UTF-8, or a U+FFFD of the name.
    QList<QChar> stoodFor;
    // The loop uses one index for both strings, so it relies on PathForDisplay keeping every
    // character at its position.
    const QString shown = PathForDisplay(original);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == QChar::ReplacementCharacter)
            stoodFor.append(original[i]);
    }
    // With two marks shown and one left, nothing tells which was deleted, so no mark is restored.
    if (edited.count(QChar::ReplacementCharacter) != stoodFor.size())
        return edited;
    QString name = edited;
    qsizetype next = 0;
    // Marks are matched by order, not position, so text typed before or between them does no harm.
    for (QChar &c : name) {
        if (c == QChar::ReplacementCharacter)
            c = stoodFor[next++];
    }
    return name;
}

RenameResult RenameInPlace(const QString &path, const QString &newName)
{
    const PathParts parts = SplitPicturePath(path);
    const QString oldShown = PathForDisplay(parts.Name);
    const QString newShown = PathForDisplay(newName);
    // A name of spaces alone is a slip of the keyboard more often than a wish.
    if (newName.trimmed().isEmpty())
        return {{}, QStringLiteral("A file name cannot be empty.")};
    if (newName.contains(u'/') || newName.contains(QChar(0)))
        return {{}, QStringLiteral("A file name cannot contain \"/\".")};
    if (newName == u"." || newName == u"..")
        return {{}, QStringLiteral("\"%1\" names a folder, not a file.").arg(newName)};
    if (newName == parts.Name)
        return {};
    // An empty folder means a relative path and stays so. The root already ends in "/", so "/" and
    // "b.png" give "/b.png", not "//b.png".
    const QString target = parts.Folder.isEmpty()        ? newName
                           : parts.Folder.endsWith(u'/') ? parts.Folder + newName
                                                         : parts.Folder + u'/' + newName;
    // The target is not looked up beforehand; a name already taken comes back from RenameFile as
    // an error number, handled below.
    const int error = RenameFile(path, target);
    switch (error) {
    case 0:
        return {target, {}};
    case EEXIST:
    case ENOTEMPTY:
        return {
            {},
            QStringLiteral("A file named %1 is already in this folder; nothing was renamed.").arg(newShown)};
    case EACCES:
    case EPERM:
    case EROFS:
        return {{},
                QStringLiteral("Cannot rename %1: the folder %2 cannot be written.")
                    .arg(oldShown, PathForDisplay(parts.Folder))};
    case ENOENT:
        return {{}, QStringLiteral("Cannot rename %1: it is no longer in its folder.").arg(oldShown)};
    case ENAMETOOLONG:
        return {{}, QStringLiteral("Cannot rename %1: the new name is too long.").arg(oldShown)};
    // The system's own text is in the locale's encoding, hence the conversion.
    default:
        return {{},
                QStringLiteral("Cannot rename %1: %2")
                    .arg(oldShown, QString::fromLocal8Bit(std::strerror(error)))};
    }
}

} // namespace orrelin
