// SPDX-License-Identifier: MIT
#include "desktop/XdgEnvironment.h"

#include <QDir>

namespace orrelin {

namespace {

// The absolute, cleaned entries of a colon-separated list; defaults when none is left.
QStringList AbsoluteFolders(const QString &value, const QStringList &defaults)
{
    QStringList folders;
    for (const QString &entry : value.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry))
            folders.append(QDir::cleanPath(entry));
    }
    // Order and duplicates are kept. "/opt/share/:rel::/usr/share" gives "/opt/share" and
    // "/usr/share"; "rel" alone leaves nothing and so gives the defaults.
    return folders.isEmpty() ? defaults : folders;
}

// An empty string is not an absolute path, so an unset, an empty and a relative variable all end
// in the fallback, which is returned as it stands.
QString AbsoluteFolder(const QString &value, const QString &fallback)
{
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

} // namespace

XdgEnvironment XdgEnvironment::FromVariables(const QProcessEnvironment &variables)
{
    XdgEnvironment env;
    // Home has to be set first: the defaults of DataHome and ConfigHome below are built from it.
    env.Home = AbsoluteFolder(variables.value(QStringLiteral("HOME")), QDir::homePath());
    env.DataHome = AbsoluteFolder(variables.value(QStringLiteral("XDG_DATA_HOME")),
                                  env.Home + QStringLiteral("/.local/share"));
    env.DataDirs = AbsoluteFolders(variables.value(QStringLiteral("XDG_DATA_DIRS")),
                                   {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    env.ConfigHome = AbsoluteFolder(variables.value(QStringLiteral("XDG_CONFIG_HOME")),
                                    env.Home + QStringLiteral("/.config"));
    env.ConfigDirs =
        AbsoluteFolders(variables.value(QStringLiteral("XDG_CONFIG_DIRS")), {QStringLiteral("/etc/xdg")});
    // These are names, not folders, so no path check applies; "ubuntu:GNOME" gives two entries in
    // that order, and an unset variable an empty list.
    env.CurrentDesktops =
        variables.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts);
    // A relative PATH entry would find programs in whatever folder we happen to run from.
    env.ExecutablePath = AbsoluteFolders(
        variables.value(QStringLiteral("PATH")),
        {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    env.Terminal = variables.value(QStringLiteral("TERMINAL")).trimmed();
    // The first variable that is not empty wins. With LC_ALL empty, LC_MESSAGES "de_DE.UTF-8" and
    // LANG "en_US.UTF-8" the result is "de_DE.UTF-8"; with none set MessagesLocale stays empty.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = variables.value(QString::fromLatin1(name));
        if (!value.isEmpty()) {
            env.MessagesLocale = value;
            break;
        }
    }
    return env;
}

// The result is a snapshot: later changes to the process environment do not reach it.
XdgEnvironment XdgEnvironment::FromProcess()
{
    return FromVariables(QProcessEnvironment::systemEnvironment());
}

} // namespace orrelin
