// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace orrelin {

// The folder of the running executable, without a trailing separator.
[[nodiscard]] QString ProgramFolder();

// The settings file of an executable: its path with the extension replaced by ".ini", or with
// ".ini" appended when its file name has no extension.
[[nodiscard]] QString SettingsPathFor(const QString &executablePath);

// A program folder holding this file is shared by the machine's users (a system package), who
// cannot write beside the binary; each keeps the settings file in their own configuration folder.
inline constexpr char16_t SharedInstallMarker[] = u"settings-per-user";

// Where the executable keeps its settings: beside it, as SettingsPathFor says, unless its folder
// holds the SharedInstallMarker; then the same file name in configHome/orrelin.
[[nodiscard]] QString SettingsLocation(const QString &executablePath, const QString &configHome);

// Joins a folder and a stored relative path; "\" inside the relative part is a separator too.
[[nodiscard]] QString JoinPath(const QString &folder, const QString &relative);

// The existing file or folder that path names when each component is matched without regard to
// case (the exact name is tried first). Returns path unchanged when nothing matches.
[[nodiscard]] QString ResolvePathNoCase(const QString &path);

// The file or folder that relative names inside folder, as skins, button sets and the settings
// name them: "\" is a separator too, and each component is matched exactly first, then without
// regard to case. Every reader of a skin or button-set file finds it through here.
[[nodiscard]] QString FindInFolder(const QString &folder, const QString &relative);

// Splits a picture path at its last "/" into the folder (no trailing "/" except for the root)
// and the file name. A path without "/" has an empty folder.
struct PathParts {
    QString Folder;
    QString Name;
};
[[nodiscard]] PathParts SplitPicturePath(const QString &path);

// The names of the folders inside folder, in the order the file system lists them (not
// sorted); "." and ".." and plain files are left out. A missing folder gives none.
[[nodiscard]] QStringList ListSubfolders(const QString &folder);

} // namespace orrelin
