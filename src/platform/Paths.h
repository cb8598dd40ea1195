// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFile;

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

// File names are bytes; Qt 6.4 holds them as UTF-8 text and turns each byte that is no UTF-8
// into U+FFFD, so such a name cannot be told apart, listed or opened through its file API. A
// path here holds every such byte b as the lone surrogate U+DC00 + b (as Python's
// "surrogateescape" does), which no UTF-8 text decodes to: every name has one path and back.
// Whatever hands a path to the system or to another program goes through these.

// The path held as text: its UTF-8, with each byte that is no UTF-8 kept as U+DC00 + byte.
[[nodiscard]] QString PathFromBytes(QByteArrayView bytes);
// The exact bytes of a path made by PathFromBytes; for any other text, its UTF-8.
[[nodiscard]] QByteArray PathBytes(const QString &path);
// Whether Qt's file API names this path as it stands: it holds no byte kept by PathFromBytes.
[[nodiscard]] bool NameableByQt(const QString &path);
// The path as words for the user: each kept byte shows as U+FFFD.
[[nodiscard]] QString PathForDisplay(const QString &path);

// The path made absolute from the current folder (read by its bytes) and cleaned of "." and
// ".."; QFileInfo makes a relative path absolute through Qt's names and loses the kept bytes.
// Empty for an empty path.
[[nodiscard]] QString AbsolutePath(const QString &path);

// The program's arguments after its name, each as PathFromBytes holds it.
[[nodiscard]] QStringList ArgumentsFromBytes(int argc, const char *const *argv);

// The file: URL of an absolute path, its exact bytes percent-encoded.
[[nodiscard]] QUrl FileUrl(const QString &path);
// The local path of a file: URL, its percent-encoded bytes kept exactly; empty for another
// scheme.
[[nodiscard]] QString PathFromUrl(const QUrl &url);

// What a path names, following links.
enum class PathKind { Missing, File, Folder, Other };
[[nodiscard]] PathKind KindOf(const QString &path);
// Whether the folder can be listed and entered.
[[nodiscard]] bool CanReadFolder(const QString &folder);
// The path with links, "." and ".." resolved; empty when it does not exist.
[[nodiscard]] QString CanonicalPath(const QString &path);
// The names of the regular files in folder (after links), hidden ones too, unsorted.
[[nodiscard]] QStringList ListFiles(const QString &folder);
// Opens the file at path read-only into file; false, with file closed, when it cannot.
[[nodiscard]] bool OpenForReading(QFile &file, const QString &path);
// Removes the file at path for good; empty when done, else the system's words for why not.
[[nodiscard]] QString RemoveFile(const QString &path);
// Gives the file at from the path to, never taking the place of a file that is there, not even
// one made a moment before; 0 when done, else the errno (EEXIST when to is taken). A change of
// case alone renames the file in place where the file system ignores case.
[[nodiscard]] int RenameFile(const QString &from, const QString &to);

} // namespace orrelin
