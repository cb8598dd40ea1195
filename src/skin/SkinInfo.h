// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orrelin {

// The skin information text: "NAME by AUTHOR", an empty line, "Notes:" and the notes.
[[nodiscard]] QString SkinInfoMessage(const QString &name, const QString &author, const QString &notes);

} // namespace orrelin
