// SPDX-License-Identifier: MIT
#include "picture/FileStamp.h"

#include "platform/Paths.h"

#include <ctime>
#include <sys/stat.h>

namespace orrelin {

namespace {

// Takes a file's identity, size and times from a single stat call and judges by the times whether
// it has been left alone long enough; file times and wall clock share one nanosecond scale, so
// they subtract directly.
std::int64_t Nanoseconds(const timespec &t)
{
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

std::optional<FileStamp> FileStamp::Of(const QString &path, bool *regularFile)
{
    // Cleared first, so a failed stat still leaves a definite answer.
    if (regularFile)
        *regularFile = false;
    struct stat s {};
    if (path.isEmpty() || ::stat(PathBytes(path).constData(), &s) != 0)
        return std::nullopt;
    if (regularFile)
        *regularFile = S_ISREG(s.st_mode);
    return FileStamp{std::uint64_t(s.st_dev), std::uint64_t(s.st_ino), std::int64_t(s.st_size),
                     Nanoseconds(s.st_mtim), Nanoseconds(s.st_ctim)};
}

std::int64_t SystemWallClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool FileStamp::Settled(std::chrono::nanoseconds quiet) const
{
    return Settled(quiet, SystemWallClock());
}

bool FileStamp::Settled(std::chrono::nanoseconds quiet, std::int64_t now) const
{
    // The later time counts, as a chmod moves only Changed. A time ahead of now gives a negative
    // age.
    return now - std::max(Modified, Changed) >= quiet.count();
}

} // namespace orrelin
