// SPDX-License-Identifier: MIT
#include "app/Settings.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace orrelin {

namespace {
// These names are the file's section and key text, shared by reading and writing: change one and
// the value saved by an earlier run is no longer found, so its default comes back. Dir serves two
// sections, Skin and Buttons.
const QString Placement = QStringLiteral("Placement");
const QString Skin = QStringLiteral("Skin");
const QString Buttons = QStringLiteral("Buttons");
const QString Dir = QStringLiteral("Dir");
const QString Slideshow = QStringLiteral("Slideshow");
const QString Interval = QStringLiteral("Interval");

// Applied on reading and on writing, so neither side passes on an interval outside the bounds: 0
// becomes 1, 9000 becomes 3600.
int SaneInterval(int seconds)
{
    return std::clamp(seconds, MinSlideshowInterval, MaxSlideshowInterval);
}
} // namespace

Settings ReadSettings(const IniFile &file)
{
    // A default-built Settings supplies each fallback, so the defaults are written down only in
    // the struct's member initialisers.
    const Settings defaults;
    Settings s;
    s.X = file.ReadInteger(Placement, QStringLiteral("X"), defaults.X);
    s.Y = file.ReadInteger(Placement, QStringLiteral("Y"), defaults.Y);
    s.Width = file.ReadInteger(Placement, QStringLiteral("Width"), defaults.Width);
    s.Height = file.ReadInteger(Placement, QStringLiteral("Height"), defaults.Height);
    s.SkinDir = file.ReadString(Skin, Dir, defaults.SkinDir);
    s.ButtonSetDir = file.ReadString(Buttons, Dir, defaults.ButtonSetDir);
    s.SlideshowInterval = SaneInterval(file.ReadInteger(Slideshow, Interval, defaults.SlideshowInterval));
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
    file.WriteInteger(Slideshow, Interval, SaneInterval(s.SlideshowInterval));
}

} // namespace orrelin
