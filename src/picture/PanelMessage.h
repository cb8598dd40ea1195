// SPDX-License-Identifier: MIT
#pragma once

#include "picture/PictureLoad.h"

#include <QSize>
#include <QString>

namespace orrelin {

// What the panel says when the file named name could not be opened: "Cannot open NAME: REASON",
// with the declared size and the memory it would take when it is too large.
[[nodiscard]] QString OpenFailureMessage(const QString &name, OpenFailure failure, QSize declared = {});

} // namespace orrelin
