// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orrelin {

// The session's freedesktop.org folders and settings by the base-directory rules: relative
// entries are ignored and what is unset or left empty takes its default. Built from the process
// environment at the moment of use, or by hand in tests.
struct XdgEnvironment {
    QString Home;
    QString DataHome;
    QStringList DataDirs;
    QString ConfigHome;
    QStringList ConfigDirs;
    QStringList CurrentDesktops; // XDG_CURRENT_DESKTOP, most specific first
    QStringList ExecutablePath;  // the absolute entries of PATH
    QString MessagesLocale;      // LC_ALL, LC_MESSAGES or LANG, such as "de_DE.UTF-8@euro"
    QString Terminal;            // TERMINAL, the user's choice of terminal program, if any

    [[nodiscard]] static XdgEnvironment FromVariables(const QProcessEnvironment &variables);
    [[nodiscard]] static XdgEnvironment FromProcess();

    // The data folders, the user's first, whose "applications" subfolders hold desktop files.
    [[nodiscard]] QStringList DataFolders() const { return QStringList{DataHome} + DataDirs; }
    // The configuration folders, the user's first.
    [[nodiscard]] QStringList ConfigFolders() const { return QStringList{ConfigHome} + ConfigDirs; }
};

} // namespace orrelin
