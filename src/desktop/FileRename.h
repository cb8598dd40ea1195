// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orrelin {

// The length of the part of a file name before its extension: up to its last ".", unless that
// dot starts the name (".hidden" is all name); the whole name when it has no extension.
[[nodiscard]] qsizetype NameStemLength(const QString &name);

// The name meant by edited, typed over original as PathForDisplay shows it: each U+FFFD stands
// again for what it showed of original (a byte that is no UTF-8), in order, when edited holds as
// many as were shown; otherwise edited as it stands.
[[nodiscard]] QString NameFromEdited(const QString &original, const QString &edited);

// The outcome of renaming a file in its folder.
struct RenameResult {
    QString Path;  // the file's new path; empty when it was not renamed
    QString Error; // why not, in words for the user; empty too when the name is the same
};

// Gives the file at path the name newName in the same folder. Refuses an empty name, one with a
// "/" or a null character, "." and "..", and never takes the place of a file that is there.
[[nodiscard]] RenameResult RenameInPlace(const QString &path, const QString &newName);

} // namespace orrelin
