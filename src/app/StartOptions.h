// SPDX-License-Identifier: MIT
#pragma once

#include "picture/FileStamp.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace orrelin {

// Where the program stands: the folder of its skins and button sets, its settings file and
// the command-line arguments after the program name.
struct StartOptions {
    QString ProgramFolder;
    QString SettingsPath;
    QStringList Arguments;
    // How long a file must stand unchanged, by AheadClock, before a decode ahead of it is trusted.
    std::chrono::nanoseconds AheadSettle = SettleTime;
    // The bytes of pictures decoded ahead held at most; 0 for PictureAhead's default.
    qint64 AheadBytes = 0;
    WallClock AheadClock = SystemWallClock;
};

} // namespace orrelin
