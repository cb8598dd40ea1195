// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orrelin {

// The outcome of moving a file to the trash.
struct TrashResult {
    bool Moved = false;
    QString TrashedPath; // where the file now lies
    QString Error;       // why it stayed, in words for the user
};

// Moves the file at path into the user's trash. On failure the file stays where it was and
// Error says why.
[[nodiscard]] TrashResult MoveToTrash(const QString &path);

} // namespace orrelin
