// SPDX-License-Identifier: MIT
#include "platform/AtomicWrite.h"

#include "platform/Paths.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrelin {

namespace {

// Replaces or creates a file in one step: the bytes go to a fresh hidden file in the target's
// folder, are flushed, and only then does that file take the target's name. Failures travel as
// errno values and leave as the system's text, so errno has to be picked up before a clean-up call
// such as close or unlink can change it.
QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes every byte, going on after a short write or a signal.
bool WriteAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

QString WriteFileAtomically(const QString &path, QByteArrayView bytes, ExistingFile existing)
{
    const QByteArray target = PathBytes(path);
    const qsizetype slash = target.lastIndexOf('/');
    // "/a/b.png" splits into "/a" and "b.png", and a bare "b.png" into "." and itself. For
    // "/b.png" the slash is at 0, and the max keeps "/" as the folder instead of nothing.
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    const QByteArray name = target.mid(slash + 1);
    if (name.isEmpty())
        return SystemError(EISDIR);

    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    // Spares the writing when the outcome is already known; a file made after this check is caught
    // at the rename.
    if (replacing && existing == ExistingFile::Keep)
        return SystemError(EEXIST);

    // A hidden name beside the target, so the rename stays on one file system.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary =
            folder + "/." + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // O_EXCL refuses a name that is taken, so no other file is overwritten; only that refusal
        // leads to another random name.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return SystemError(errno);
    }
    if (fd < 0)
        return SystemError(EEXIST);

    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return SystemError(error);
    };
    // The mode given to open is cut by the umask, so the old permissions are set explicitly. The
    // mask drops the file type: 0100644 becomes 0644.
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(errno);
    // The descriptor is spent even if close reports an error, so fail, which would close it again,
    // is not used from here on.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemError(error);
    }
    int renamed = existing == ExistingFile::Replace ? ::rename(temporary.constData(), target.constData())
                                                    : ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD,
                                                                  target.constData(), RENAME_NOREPLACE);
    // A file system without RENAME_NOREPLACE: a hard link is refused over an existing file too.
    if (renamed != 0 && existing == ExistingFile::Keep && (errno == EINVAL || errno == ENOSYS)) {
        // Afterwards the file has two names, so the temporary one is removed; if the link fails,
        // the block below removes it.
        renamed = ::link(temporary.constData(), target.constData());
        if (renamed == 0)
            ::unlink(temporary.constData());
    }
    if (renamed != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemError(error);
    }
    return {};
}

} // namespace orrelin
