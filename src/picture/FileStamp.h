// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace orrelin {

// The wall clock as nanoseconds since the epoch, the scale of file times; passed in where tests
// need a file to look older or younger than it is.
using WallClock = std::function<std::int64_t()>;
[[nodiscard]] std::int64_t SystemWallClock();

// What tells one state of a file from another without reading it: identity, size and the
// modification and change times in nanoseconds.
struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = -1;
    std::int64_t Modified = 0;
    std::int64_t Changed = 0;
    bool operator==(const FileStamp &) const = default;

    // The stamp of the file or folder at path (links followed); none when it cannot be read.
    // With regularFile, also whether it is a regular file, from the same look at it.
    [[nodiscard]] static std::optional<FileStamp> Of(const QString &path, bool *regularFile = nullptr);

    // True when the file has stood unchanged for at least quiet until now. A file system's
    // clock ticks coarsely: two writes of the same size in one tick leave equal stamps, so a
    // stamp younger than a tick cannot tell them apart.
    [[nodiscard]] bool Settled(std::chrono::nanoseconds quiet) const;
    // Settled, with now in nanoseconds since the epoch.
    [[nodiscard]] bool Settled(std::chrono::nanoseconds quiet, std::int64_t now) const;
};

// How a file's stamp is read: FileStamp::Of, or a stand-in that counts or fakes the reads.
using StampReader = std::function<std::optional<FileStamp>(const QString &path)>;

// Wider than any file system's timestamp tick and than the clock drift between a file server
// and this machine.
inline constexpr std::chrono::nanoseconds SettleTime = std::chrono::seconds(2);

} // namespace orrelin
