// SPDX-License-Identifier: MIT
#include "skin/SkinInfo.h"

namespace orrelin {

// Joins three texts into one message, keeping the fixed words around empty ones.
QString SkinInfoMessage(const QString &name, const QString &author, const QString &notes)
{
    return name + QStringLiteral(" by ") + author + QStringLiteral("\n\nNotes:\n") + notes;
}

} // namespace orrelin
