// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orrelin {

// What the field codes of an Exec value stand for besides the file.
struct ExecFields {
    QString Name;        // %c
    QString Icon;        // %i
    QString DesktopFile; // %k
};

// The argv that an Exec value (string escapes already undone) gives for opening file: split on
// unquoted blanks, quotes removed, field codes expanded once, the file appended when no code
// names it. An empty file gives the command line alone. nullopt when the value is malformed,
// when the program itself comes from a field code, or when a file code sits inside quotes,
// where a launched shell would read the file name as code.
[[nodiscard]] std::optional<QStringList> ExpandExecLine(const QString &exec, const QString &file,
                                                        const ExecFields &fields);

// The absolute path of program: program itself when it is an absolute path to an executable
// file, otherwise the first executable of that name in folders. Empty when there is none.
[[nodiscard]] QString FindProgram(const QString &program, const QStringList &folders);

// A program to start, with its arguments, each passed as it stands.
struct LaunchCommand {
    QString Program; // absolute path
    QStringList Arguments;
    QString WorkingFolder;
};

// Starts command detached from this process and without a shell; false when it could not start.
[[nodiscard]] bool StartDetached(const LaunchCommand &command);

} // namespace orrelin
