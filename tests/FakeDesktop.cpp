// SPDX-License-Identifier: MIT
#include "FakeDesktop.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace orrelin::test {

// Lays out a throwaway desktop for tests and reads back what its programs were given. The
// constructor makes the folders that Environment then describes, and applications written into
// them name programs that are links to one recorder. After such a program has run, RecordOf parses
// the record file beside it in bin. EnvironmentScope stands apart: it changes the real process
// environment and restores it when destroyed.
FakeDesktop::FakeDesktop()
{
    for (const char *folder : {"home/.local/share", "home/.config", "sys1", "sys2", "etc/xdg", "bin"})
        QDir(Dir.path()).mkpath(QString::fromLatin1(folder));
}

XdgEnvironment FakeDesktop::Environment() const
{
    XdgEnvironment env;
    env.Home = Home();
    env.DataHome = Path(QStringLiteral("home/.local/share"));
    env.DataDirs = {Path(QStringLiteral("sys1")), Path(QStringLiteral("sys2"))};
    env.ConfigHome = Path(QStringLiteral("home/.config"));
    env.ConfigDirs = {Path(QStringLiteral("etc/xdg"))};
    env.CurrentDesktops = {QStringLiteral("TestDE")};
    env.ExecutablePath = {Path(QStringLiteral("bin"))};
    env.MessagesLocale = QStringLiteral("C");
    return env;
}

QString FakeDesktop::Write(const QString &relative, const QByteArray &text) const
{
    return WriteFile(Path(relative), text);
}

QString FakeDesktop::WriteApplication(const QString &relative, const QString &name, const QString &program,
                                      const QByteArray &moreLines) const
{
    // Exec holds only the bare name, so the program has to be in bin, the one folder in
    // ExecutablePath.
    AddProgram(program);
    return Write(relative, "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                               "\nExec=" + program.toUtf8() + " %f\n" + moreLines);
}

QString FakeDesktop::AddProgram(const QString &name) const
{
    const QString path = Path(QStringLiteral("bin/") + name);
    // An existing entry is kept, so several applications can name the same program.
    if (!QFileInfo::exists(path))
        QFile::link(QStringLiteral(ORRELIN_RECORDER_PATH), path);
    return path;
}

std::optional<Recorded> FakeDesktop::RecordOf(const QString &name) const
{
    QFile file(Path(QStringLiteral("bin/%1.record").arg(name)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Each field ends in a zero byte, so "/w\0a\0" splits into "/w", "a" and an empty tail;
    // dropping the tail leaves the folder, then the arguments. An empty argument in between
    // survives as an empty field.
    QList<QByteArray> fields = file.readAll().split('\0');
    fields.removeLast(); // after the last terminator
    Recorded recorded;
    recorded.WorkingFolder = QString::fromUtf8(fields.takeFirst());
    for (const QByteArray &field : fields)
        recorded.Arguments << QString::fromUtf8(field);
    recorded.ArgumentBytes = fields;
    return recorded;
}

EnvironmentScope::EnvironmentScope(
    const std::vector<std::pair<const char *, std::optional<QByteArray>>> &values)
{
    for (const auto &[name, value] : values) {
        // An unset variable is saved as nullopt, not as an empty value, so the destructor unsets
        // it again. Only the name's pointer is kept, so the string must outlive this object.
        Saved.emplace_back(name,
                           qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

EnvironmentScope::~EnvironmentScope()
{
    for (const auto &[name, value] : Saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

} // namespace orrelin::test
