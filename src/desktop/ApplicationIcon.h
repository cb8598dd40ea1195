// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/DesktopEntry.h"
#include "desktop/XdgEnvironment.h"

#include <QIcon>

namespace orrelin {

// The icon of an application: its Icon= file, the theme's icon of that name, or a picture of
// that name in a pixmaps folder; fallback when there is none.
[[nodiscard]] QIcon ApplicationIcon(const DesktopEntry &entry, const XdgEnvironment &env,
                                    const QIcon &fallback);

} // namespace orrelin
