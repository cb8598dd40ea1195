// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/XdgEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

namespace orrelin::test {

// What a recorder program got when it last ran.
struct Recorded {
    QString WorkingFolder;
    QStringList Arguments;
    QList<QByteArray> ArgumentBytes; // as the program got them
};

// A desktop in a temporary folder: home/ with its data (.local/share) and config (.config)
// folders, two system data folders sys1/ and sys2/, a system config folder etc/xdg/ and bin/,
// the only folder on PATH, whose programs are all the recorder. The desktop is "TestDE".
class FakeDesktop {
public:
    FakeDesktop();

    [[nodiscard]] QString Root() const { return Dir.path(); }
    [[nodiscard]] QString Path(const QString &relative) const { return Dir.filePath(relative); }
    [[nodiscard]] QString Home() const { return Path(QStringLiteral("home")); }
    [[nodiscard]] XdgEnvironment Environment() const;

    // Writes text to the file at relative under the root, making its folders; returns its path.
    QString Write(const QString &relative, const QByteArray &text) const;
    // Writes a desktop file for an application that runs program (put in bin/ as a recorder).
    QString WriteApplication(const QString &relative, const QString &name, const QString &program,
                             const QByteArray &moreLines = {}) const;
    // Puts a recorder named name into bin/; returns its path.
    QString AddProgram(const QString &name) const;
    // What program name got when it last ran; nullopt before it has.
    [[nodiscard]] std::optional<Recorded> RecordOf(const QString &name) const;

private:
    QTemporaryDir Dir;
};

// Sets process environment variables (an empty optional unsets one) and puts them back when
// it ends, for code that Qt points at the environment itself.
class EnvironmentScope {
public:
    explicit EnvironmentScope(const std::vector<std::pair<const char *, std::optional<QByteArray>>> &values);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> Saved;
};

} // namespace orrelin::test
