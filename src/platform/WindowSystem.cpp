// SPDX-License-Identifier: MIT
#include "platform/WindowSystem.h"

#include <QGuiApplication>

// After Qt: X11 headers define macros that break Qt code.
#include <xcb/xcb.h>

namespace orrelin {

void FlushWindowSystem()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
}

} // namespace orrelin
