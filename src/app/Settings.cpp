// SPDX-License-Identifier: MIT
#include "app/Settings.h"

#include "platform/IniFile.h"

namespace orrelin {

namespace {
const QString Placement = QStringLiteral("Placement");
const QString Skin = QStringLiteral("Skin");
const QString Buttons = QStringLiteral("Buttons");
const QString Dir = QStringLiteral("Dir");
} // namespace

Settings ReadSettings(const IniFile &file)
{
    const Settings defaults;
    Settings s;
    s.X = file.ReadInteger(Placement, QStringLiteral("X"), defaults.X);
    s.Y = file.ReadInteger(Placement, QStringLiteral("Y"), defaults.Y);
    s.Width = file.ReadInteger(Placement, QStringLiteral("Width"), defaults.Width);
    s.Height = file.ReadInteger(Placement, QStringLiteral("Height"), defaults.Height);
    s.SkinDir = file.ReadString(Skin, Dir, defaults.SkinDir);
    s.ButtonSetDir = file.ReadString(Buttons, Dir, defaults.ButtonSetDir);
    return s;
}

void WriteSettings(IniFile &file, const Settings &s)
{
    file.WriteInteger(Placement, QStringLiteral("X"), s.X);
    file.WriteInteger(Placement, QStringLiteral("Y"), s.Y);
    file.WriteInteger(Placement, QStringLiteral("Width"), s.Width);
    file.WriteInteger(Placement, QStringLiteral("Height"), s.Height);
    file.WriteString(Skin, Dir, s.SkinDir);
    file.WriteString(Buttons, Dir, s.ButtonSetDir);
}

} // namespace orrelin
