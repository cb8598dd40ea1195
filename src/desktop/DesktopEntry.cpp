// SPDX-License-Identifier: MIT
#include "desktop/DesktopEntry.h"

#include "desktop/KeyFileLine.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace orrelin {

namespace {

QString Unescape(QStringView raw, bool inList)
{
    QString value;
    value.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != u'\\' || i + 1 >= raw.size()) {
            value.append(c);
            continue;
        }
        const QChar next = raw.at(i + 1);
        QChar replacement;
        if (next == u's')
            replacement = u' ';
        else if (next == u'n')
            replacement = u'\n';
        else if (next == u't')
            replacement = u'\t';
        else if (next == u'r')
            replacement = u'\r';
        else if (next == u'\\' || (inList && next == u';'))
            replacement = next;
        // A null replacement means the pair is no known escape. Only the backslash is copied here,
        // and the next round takes the character after it as ordinary text.
        if (replacement.isNull()) {
            value.append(c);
            continue;
        }
        value.append(replacement);
        ++i;
    }
    return value;
}

// The Name[...] keys to try for a POSIX locale name, most specific first.
QStringList LocaleSuffixes(const QString &locale)
{
    // These locales stand for untranslated text, so no localised key is tried and the plain Name
    // remains.
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX" || locale.startsWith(u"C."))
        return {};
    QString rest = locale;
    QString modifier;
    // The modifier is cut off before the encoding, because it stands behind it: in
    // "sr_RS.UTF-8@latin", truncating at the dot first would lose "latin".
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString language = rest;
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        language = rest.left(underscore);
        country = rest.mid(underscore + 1);
    }
    // For "sr_RS.UTF-8@latin" the order is sr_RS@latin, sr_RS, sr@latin, sr. The caller takes the
    // first key that exists, so the order decides which translation wins.
    QStringList suffixes;
    if (!country.isEmpty() && !modifier.isEmpty())
        suffixes << language + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        suffixes << language + u'_' + country;
    if (!modifier.isEmpty())
        suffixes << language + u'@' + modifier;
    suffixes << language;
    return suffixes;
}

bool IsTrue(const QString &value)
{
    return value == u"true" || value == u"1";
}

// False when either list is empty, which IsValidApplication relies on for NotShowIn.
bool SharesAny(const QStringList &a, const QStringList &b)
{
    return std::any_of(a.begin(), a.end(), [&](const QString &item) { return b.contains(item); });
}

// A terminal program and the option after which it takes the command and its arguments, each as
// one argument of its own.
struct TerminalProgram {
    QString Path;
    QString CommandOption;
};

// The option that makes a terminal run the arguments that follow it as one command. The -e of
// gnome-terminal and xfce4-terminal takes a single string that they split again, which would
// break a file name with blanks or quotes.
QString CommandOptionOf(const QString &terminal)
{
    const QString name = QFileInfo(terminal).fileName();
    if (name == u"gnome-terminal")
        return QStringLiteral("--");
    if (name == u"xfce4-terminal")
        return QStringLiteral("-x");
    return QStringLiteral("-e");
}

// The user's TERMINAL, else the first of the usual terminals found on PATH; nullopt for none.
std::optional<TerminalProgram> FindTerminal(const XdgEnvironment &env)
{
    QStringList candidates{QStringLiteral("x-terminal-emulator"), QStringLiteral("gnome-terminal"),
                           QStringLiteral("konsole"), QStringLiteral("xfce4-terminal"),
                           QStringLiteral("xterm")};
    // A TERMINAL that FindProgram cannot find is no failure: the search goes on with the usual
    // terminals.
    if (!env.Terminal.isEmpty())
        candidates.prepend(env.Terminal);
    for (const QString &candidate : candidates) {
        const QString path = FindProgram(candidate, env.ExecutablePath);
        if (!path.isEmpty())
            return TerminalProgram{path, CommandOptionOf(candidate)};
    }
    return std::nullopt;
}

} // namespace

// Items are cut out while still escaped and only then unescaped, so an escaped separator is not
// mistaken for a real one. "a\;b;c" gives "a;b" and "c".
QStringList SplitDesktopList(const QString &value)
{
    QStringList items;
    qsizetype start = 0;
    // Runs one step past the last character, so that an item with no ";" behind it is still taken.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value.at(i) == u'\\') {
            // Steps over the escaped character as well, so a ";" behind a backslash does not
            // split.
            ++i;
            continue;
        }
        if (i == value.size() || value.at(i) == u';') {
            const QString item = Unescape(QStringView(value).mid(start, i - start), true);
            // A list usually ends in ";", which leaves an empty piece at the end; empty pieces are
            // dropped wherever they stand.
            if (!item.isEmpty())
                items.append(item);
            start = i + 1;
        }
    }
    return items;
}

// Works in two passes: the group's lines are gathered in raw with their escapes intact, then each
// field is unescaped in the way its type needs. Lists must reach SplitDesktopList still escaped,
// or their separators could no longer be told from escaped ones.
std::optional<DesktopEntry> ParseDesktopEntry(const QByteArray &text, const QString &locale)
{
    QHash<QString, QString> raw;
    bool inGroup = false;
    for (const KeyFileLine &line : KeyFileLines(text)) {
        if (line.What == KeyFileLine::Kind::Group) {
            // The next group header ends the reading, so keys of later groups cannot overwrite or
            // add to this one.
            if (inGroup)
                break;
            if (line.Text != u"[Desktop Entry]")
                return std::nullopt;
            inGroup = true;
            continue;
        }
        if (!inGroup)
            return std::nullopt;
        // The first of several equal keys counts; later ones are ignored.
        if (line.What == KeyFileLine::Kind::Entry && !raw.contains(line.Key))
            raw.insert(line.Key, line.Value);
    }
    if (!inGroup)
        return std::nullopt;

    // A key that is absent reads as an empty string or an empty list, so the checks for missing
    // values are left to IsValidApplication and CommandFor.
    const auto string = [&](const QString &key) { return Unescape(raw.value(key), false); };
    const auto list = [&](const QString &key) { return SplitDesktopList(raw.value(key)); };
    DesktopEntry entry;
    entry.Type = string(QStringLiteral("Type"));
    entry.Name = string(QStringLiteral("Name"));
    // Name already holds the unlocalised value, which stays when no localised key matches.
    for (const QString &suffix : LocaleSuffixes(locale)) {
        const QString key = QStringLiteral("Name[%1]").arg(suffix);
        if (raw.contains(key)) {
            entry.Name = string(key);
            break;
        }
    }
    entry.Icon = string(QStringLiteral("Icon"));
    entry.Exec = string(QStringLiteral("Exec"));
    entry.TryExec = string(QStringLiteral("TryExec"));
    entry.WorkingFolder = string(QStringLiteral("Path"));
    entry.MimeTypes = list(QStringLiteral("MimeType"));
    entry.OnlyShowIn = list(QStringLiteral("OnlyShowIn"));
    entry.NotShowIn = list(QStringLiteral("NotShowIn"));
    entry.Terminal = IsTrue(raw.value(QStringLiteral("Terminal")));
    entry.NoDisplay = IsTrue(raw.value(QStringLiteral("NoDisplay")));
    entry.Hidden = IsTrue(raw.value(QStringLiteral("Hidden")));
    return entry;
}

std::optional<DesktopEntry> ReadDesktopEntry(const QString &filePath, const QString &id,
                                             const QString &locale)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<DesktopEntry> entry = ParseDesktopEntry(file.readAll(), locale);
    // The text itself knows neither its ID nor its place, so both are filled in here. CommandFor
    // passes FilePath on as the value of the %k field code.
    if (entry) {
        entry->Id = id;
        entry->FilePath = filePath;
    }
    return entry;
}

// Cheap checks on the entry's own fields come first, the searches for programs on disk last.
// NoDisplay plays no part in the result.
bool IsValidApplication(const DesktopEntry &entry, const XdgEnvironment &env)
{
    if (entry.Type != u"Application" || entry.Hidden || entry.Name.isEmpty())
        return false;
    // A session that names no desktop cannot be any desktop's own, so neither list filters.
    if (!env.CurrentDesktops.isEmpty() && !entry.OnlyShowIn.isEmpty() &&
        !SharesAny(env.CurrentDesktops, entry.OnlyShowIn))
        return false;
    if (SharesAny(env.CurrentDesktops, entry.NotShowIn))
        return false;
    if (!entry.TryExec.isEmpty() && FindProgram(entry.TryExec, env.ExecutablePath).isEmpty())
        return false;
    // A trial run without a file: the same code that later builds the real command decides whether
    // there is one, so the two cannot drift apart.
    return CommandFor(entry, QString(), env).has_value();
}

// Expands Exec into arguments, resolves the program to a path, then wraps the whole in a terminal
// if the entry asks for one. Each of these steps can fail, and then there is no command at all.
std::optional<LaunchCommand> CommandFor(const DesktopEntry &entry, const QString &file,
                                        const XdgEnvironment &env)
{
    // An absolute path begins with "/", so no file name can pass for an option.
    const QString absoluteFile = AbsolutePath(file);
    const std::optional<QStringList> argv =
        ExpandExecLine(entry.Exec, absoluteFile, ExecFields{entry.Name, entry.Icon, entry.FilePath});
    if (!argv)
        return std::nullopt;
    LaunchCommand command;
    // ExpandExecLine returns at least one argument, and a first one that is not empty, so front()
    // is valid here.
    command.Program = FindProgram(argv->front(), env.ExecutablePath);
    if (command.Program.isEmpty())
        return std::nullopt;
    command.Arguments = argv->mid(1);
    if (entry.Terminal) {
        const std::optional<TerminalProgram> terminal = FindTerminal(env);
        if (!terminal)
            return std::nullopt;
        // Prepended in reverse, so the terminal's option ends up before the program: /usr/bin/vim
        // with /a/b.txt under xterm becomes xterm -e /usr/bin/vim /a/b.txt.
        command.Arguments.prepend(command.Program);
        command.Arguments.prepend(terminal->CommandOption);
        command.Program = terminal->Path;
    }
    // A relative Path would depend on this process's own current folder, so it counts as none, as
    // does a folder that does not exist.
    const bool ownFolder =
        QDir::isAbsolutePath(entry.WorkingFolder) && QFileInfo(entry.WorkingFolder).isDir();
    command.WorkingFolder = ownFolder ? entry.WorkingFolder : env.Home;
    return command;
}

} // namespace orrelin
