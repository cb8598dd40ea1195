// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>

namespace orrelin {

// Whether an atomic write may take the place of a file already at its path.
enum class ExistingFile { Keep, Replace };

// Writes bytes to path through a temporary file beside it, flushed to disk, then renamed into
// place: the file at path is either as it was or wholly the new one. With ExistingFile::Keep a
// file that is there (even one made meanwhile) is left alone and the write fails. A replaced
// file's permissions are kept; a new one gets the usual ones less the umask. Empty when done,
// else the system's words for why not. Paths are read by their bytes (PathBytes).
[[nodiscard]] QString WriteFileAtomically(const QString &path, QByteArrayView bytes, ExistingFile existing);

} // namespace orrelin
