// SPDX-License-Identifier: MIT
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orrelin {

// Works out where the program's files are and carries file names between Qt's text and the
// system's bytes. The first functions build and match paths with Qt's own file classes; from
// PathFromBytes on, a byte that is no UTF-8 travels as a lone surrogate. Names read from the
// system enter through PathFromBytes and leave through PathBytes just before a system call.
// NameableByQt picks the way where Qt could do the work: its plain call for an ordinary name, the
// exact bytes for one that holds a kept byte.
QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString SettingsPathFor(const QString &executablePath)
{
    // Both are -1 when absent. For "/opt/app.d/viewer" the last dot (8) lies before the last slash
    // (10), so it belongs to a folder and ".ini" is appended; "/opt/viewer.bin" becomes
    // "/opt/viewer.ini".
    const qsizetype slash = executablePath.lastIndexOf(u'/');
    const qsizetype dot = executablePath.lastIndexOf(u'.');
    // A dot that starts the file name ("./.orrelin") marks no extension.
    if (dot > slash + 1)
        return executablePath.left(dot) + QStringLiteral(".ini");
    return executablePath + QStringLiteral(".ini");
}

QString SettingsLocation(const QString &executablePath, const QString &configHome)
{
    // Serves both answers: whole when the marker is absent, and for its file name alone when it is
    // there, so the name is the same in either place.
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
    // One separator at the seam is enough. A relative part that starts with "/" is still put under
    // folder, not taken as absolute: "skins" and "/blue" give "skins/blue".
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
    // Starts at the root for an absolute path and empty for a relative one, so that the result
    // stays relative too.
    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        const QString exact = JoinPath(resolved, part);
        // A folder is listed only when the exact name fails. The listing leaves out "." and "..",
        // so they are taken as they stand.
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
        // One component without a match gives up the whole search, and the caller gets its own
        // spelling back, not a half-corrected path.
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
    // For "/a.png" the slash is at 0 and left(0) would be empty, which means no folder; the root
    // is returned as "/" instead.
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

namespace {

constexpr char16_t KeptByteBase = 0xDC00;

bool IsKeptByte(char16_t unit)
{
    // Only bytes from 0x80 up can fail to be UTF-8, so the kept units run from U+DC80 to U+DCFF.
    return unit >= KeptByteBase + 0x80 && unit <= KeptByteBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 when there is none.
qsizetype Utf8SequenceAt(QByteArrayView bytes, qsizetype i)
{
    // Past the end this reads as 0, which is no continuation byte, so a sequence cut short at the
    // end gives length 0.
    const auto at = [&](qsizetype k) { return i + k < bytes.size() ? uchar(bytes[i + k]) : 0u; };
    const auto tail = [](uint b) { return b >= 0x80 && b <= 0xBF; };
    const uint lead = at(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return tail(at(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms and no surrogates: those are kept byte by byte.
        const uint low = lead == 0xE0 ? 0xA0 : 0x80;
        const uint high = lead == 0xED ? 0x9F : 0xBF;
        return at(1) >= low && at(1) <= high && tail(at(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uint low = lead == 0xF0 ? 0x90 : 0x80;
        // After 0xF4 a second byte above 0x8F would go beyond U+10FFFF, the last code point; after
        // 0xF0 one below 0x90 would be an overlong form.
        const uint high = lead == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= low && at(1) <= high && tail(at(2)) && tail(at(3)) ? 4 : 0;
    }
    return 0;
}

// Unpaired surrogates: the kept bytes, and any other the caller made up.
bool IsLoneSurrogateAt(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

struct CloseDir {
    void operator()(DIR *dir) const { ::closedir(dir); }
};

struct FreeMemory {
    void operator()(char *memory) const { std::free(memory); }
};

} // namespace

QString PathFromBytes(QByteArrayView bytes)
{
    QString path;
    // Enough for any input: no sequence takes more UTF-16 units than it has bytes, four bytes
    // giving two.
    path.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = Utf8SequenceAt(bytes, i);
        if (length == 0) {
            // Byte 0xE9 becomes U+DCE9. Only this one byte is passed over, so the next may begin a
            // well-formed sequence.
            path.append(QChar(char16_t(KeptByteBase + uchar(bytes[i]))));
            ++i;
            continue;
        }
        path.append(QString::fromUtf8(bytes.sliced(i, length)));
        i += length;
    }
    return path;
}

QByteArray PathBytes(const QString &path)
{
    if (NameableByQt(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // The range alone is not enough: the second half of a real pair, as in an emoji, can fall
        // within it and must stay with its first half.
        if (!IsKeptByte(path[i].unicode()) || !IsLoneSurrogateAt(path, i))
            continue;
        // The text since the last kept byte is encoded as one run, so surrogate pairs stay whole;
        // then the unit gives its byte back, U+DCE9 becoming 0xE9.
        bytes.append(QStringView(path).sliced(runStart, i - runStart).toUtf8());
        bytes.append(char(path[i].unicode() - KeptByteBase));
        runStart = i + 1;
    }
    bytes.append(QStringView(path).sliced(runStart).toUtf8());
    return bytes;
}

bool NameableByQt(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (IsKeptByte(path[i].unicode()) && IsLoneSurrogateAt(path, i))
            return false;
    }
    return true;
}

QString PathForDisplay(const QString &path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // One unit replaces one unit, so an index means the same place in shown and in path.
        if (IsKeptByte(path[i].unicode()) && IsLoneSurrogateAt(path, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString AbsolutePath(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    // Given a null buffer, getcwd allocates one of the right size, which has to go back through
    // free.
    const std::unique_ptr<char, FreeMemory> current(::getcwd(nullptr, 0));
    const QString folder = current ? PathFromBytes(current.get()) : QDir::currentPath();
    // The cleaning works on the text alone: "a/../b" becomes "b" even where "a" is a link to
    // elsewhere. CanonicalPath is the one that follows links.
    return QDir::cleanPath(folder + u'/' + path);
}

QStringList ArgumentsFromBytes(int argc, const char *const *argv)
{
    QStringList arguments;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
        arguments.append(PathFromBytes(argv[i]));
    return arguments;
}

QUrl FileUrl(const QString &path)
{
    if (NameableByQt(path))
        return QUrl::fromLocalFile(path);
    // QUrl keeps a percent-encoded byte that is no UTF-8 as it is given.
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + PathBytes(path).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

QString PathFromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    QString local = url.toLocalFile();
    // Qt decodes the path as UTF-8 and puts U+FFFD where the bytes are no UTF-8.
    if (!local.contains(QChar::ReplacementCharacter))
        return local;
    // Decoded again from the encoded form, where the bytes are still intact. A name that really
    // holds U+FFFD comes this way too and is unchanged, since its three bytes are well-formed
    // UTF-8.
    QString path = PathFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (const QString host = url.host();
        !host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
        path.prepend(QStringLiteral("//") + host);
    return path;
}

PathKind KindOf(const QString &path)
{
    struct stat s {};
    // Any failure of stat counts as Missing, so a link whose target is gone does too.
    if (path.isEmpty() || ::stat(PathBytes(path).constData(), &s) != 0)
        return PathKind::Missing;
    if (S_ISREG(s.st_mode))
        return PathKind::File;
    return S_ISDIR(s.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool CanReadFolder(const QString &folder)
{
    // Listing needs read permission, and reaching the entries needs search permission, which is
    // X_OK on a folder.
    return KindOf(folder) == PathKind::Folder && ::access(PathBytes(folder).constData(), R_OK | X_OK) == 0;
}

QString CanonicalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    // With a null second argument realpath allocates the result, freed here when the pointer goes
    // out of scope.
    const std::unique_ptr<char, FreeMemory> resolved(::realpath(PathBytes(path).constData(), nullptr));
    return resolved ? PathFromBytes(resolved.get()) : QString();
}

QStringList ListFiles(const QString &folder)
{
    QStringList names;
    const int folderFd = ::open(PathBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return names;
    // closedir closes folderFd too.
    const std::unique_ptr<DIR, CloseDir> dir(::fdopendir(folderFd));
    // Only a successful fdopendir takes over the descriptor; after a failure it is still ours to
    // close.
    if (!dir) {
        ::close(folderFd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat s {};
        // The name is looked up relative to the open folder, so its path is not built again. The
        // flag 0 follows links: a link to a regular file is listed, a broken one is not.
        if (::fstatat(folderFd, entry->d_name, &s, 0) == 0 && S_ISREG(s.st_mode))
            names.append(PathFromBytes(name));
    }
    return names;
}

bool OpenForReading(QFile &file, const QString &path)
{
    if (NameableByQt(path)) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly);
    }
    // Opened by its bytes and handed over: Qt's file engine would look for the U+FFFD name.
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // AutoCloseHandle gives the descriptor to file, which closes it; when the open fails it was
    // not taken over and is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString RemoveFile(const QString &path)
{
    if (::unlink(PathBytes(path).constData()) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

int RenameFile(const QString &from, const QString &to)
{
    const QByteArray source = PathBytes(from);
    const QByteArray target = PathBytes(to);
    // On a file system that ignores case, "Photo.jpg" names "photo.jpg" itself, which is taken.
    struct stat sourceStat {};
    struct stat targetStat {};
    // Only a pure change of case can get here, and device and inode must agree as well.
    // RENAME_NOREPLACE would refuse such a rename with EEXIST, so plain rename does it.
    if (from != to && from.compare(to, Qt::CaseInsensitive) == 0 &&
        ::lstat(source.constData(), &sourceStat) == 0 && ::lstat(target.constData(), &targetStat) == 0 &&
        sourceStat.st_dev == targetStat.st_dev && sourceStat.st_ino == targetStat.st_ino)
        return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Just these two errors mean that the flag is not supported; others, EEXIST among them, are
    // the real answer and must not lead to a second try.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // NFS knows no RENAME_NOREPLACE; a hard link cannot take a name that is taken either.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    if (::unlink(source.constData()) != 0) {
        // Saved first, because the unlink that takes the new name back may overwrite errno.
        // Without that step the file would be left under both names.
        const int error = errno;
        ::unlink(target.constData());
        return error;
    }
    return 0;
}

} // namespace orrelin
