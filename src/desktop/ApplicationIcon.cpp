// SPDX-License-Identifier: MIT
#include "desktop/ApplicationIcon.h"

#include <QDir>
#include <QFileInfo>

namespace orrelin {

// The first source that yields an icon wins, in the order path, theme, pixmaps folders. An
// absolute path that names no file goes straight to fallback, without a look at the theme.
QIcon ApplicationIcon(const DesktopEntry &entry, const XdgEnvironment &env, const QIcon &fallback)
{
    const QString &name = entry.Icon;
    if (name.isEmpty())
        return fallback;
    if (QDir::isAbsolutePath(name))
        return QFileInfo(name).isFile() ? QIcon(name) : fallback;
    QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull())
        return themed;
    // Older applications keep their icon in a pixmaps folder rather than in the theme.
    for (const QString &folder : env.DataFolders()) {
        // The empty suffix comes first, for an Icon value that already carries its extension, such
        // as "viewer.png".
        for (const QString &suffix :
             {QString(), QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".xpm")}) {
            const QString candidate = folder + QStringLiteral("/pixmaps/") + name + suffix;
            if (QFileInfo(candidate).isFile())
                return QIcon(candidate);
        }
    }
    return fallback;
}

} // namespace orrelin
