// SPDX-License-Identifier: MIT
#include "desktop/ExecLine.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orrelin {

namespace {

// One argument of an Exec value before its field codes are expanded; Quoted tells for each
// character whether it stood inside double quotes.
struct ExecToken {
    QString Text;
    // Runs parallel to Text, one element for each character; both grow together in SplitExecLine's
    // append.
    std::vector<bool> Quoted;
    // Set even for an empty pair of quotes, which leaves no character in Quoted to show it.
    bool WasQuoted = false;
};

// Splits at blanks outside double quotes. Quoted and bare pieces that touch form one argument: a"b
// c"d gives "ab cd". nullopt when a quote is never closed; an empty or blank value gives an empty
// list.
std::optional<std::vector<ExecToken>> SplitExecLine(const QString &exec)
{
    std::vector<ExecToken> tokens;
    ExecToken current;
    bool inToken = false;
    bool inQuotes = false;
    const auto append = [&](QChar c, bool quoted) {
        current.Text.append(c);
        current.Quoted.push_back(quoted);
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                // Inside quotes a backslash escapes only ", `, $ and itself; before other
                // characters it is kept as text.
                append(exec.at(++i), true);
            } else {
                append(c, true);
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            // The exchange hands the finished token over and leaves a fresh one, with Quoted and
            // WasQuoted reset too.
            if (inToken)
                tokens.push_back(std::exchange(current, ExecToken{}));
            inToken = false;
            continue;
        }
        // Set before the quote is looked at, so that "" still counts as an argument, though an
        // empty one.
        inToken = true;
        if (c == u'"') {
            inQuotes = true;
            current.WasQuoted = true;
        } else {
            append(c, false);
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inToken)
        tokens.push_back(std::move(current));
    return tokens;
}

bool IsFileCode(QChar code)
{
    return code == u'f' || code == u'F' || code == u'u' || code == u'U';
}

bool IsDeprecatedCode(QChar code)
{
    return QStringView(u"dDnNvm").contains(code);
}

} // namespace

// Splits first and expands afterwards, so a blank or quote in the file's name or the application's
// name can never break an argument in two. nullopt for a malformed line, an unknown field code or
// a missing program.
std::optional<QStringList> ExpandExecLine(const QString &exec, const QString &file, const ExecFields &fields)
{
    const std::optional<std::vector<ExecToken>> tokens = SplitExecLine(exec);
    if (!tokens || tokens->empty())
        return std::nullopt;

    QStringList argv;
    bool fileNamed = false;
    for (std::size_t t = 0; t < tokens->size(); ++t) {
        const ExecToken &token = (*tokens)[t];
        const bool isProgram = t == 0;
        const bool bare = !token.WasQuoted;
        // These two codes count only as a whole unquoted argument after the program. Without a
        // file the argument vanishes.
        if (!isProgram && bare && (token.Text == u"%F" || token.Text == u"%U")) {
            fileNamed = true;
            if (!file.isEmpty())
                argv.append(file);
            continue;
        }
        if (!isProgram && bare && token.Text == u"%i") {
            // The one code that becomes two arguments: "--icon" and the icon's name.
            if (!fields.Icon.isEmpty())
                argv << QStringLiteral("--icon") << fields.Icon;
            continue;
        }

        QString expanded;
        bool hadCode = false;
        for (qsizetype i = 0; i < token.Text.size(); ++i) {
            const QChar c = token.Text.at(i);
            if (c != u'%') {
                expanded.append(c);
                continue;
            }
            // A lone "%" at the end of an argument makes the whole line invalid; a literal one is
            // written "%%".
            if (i + 1 >= token.Text.size())
                return std::nullopt;
            const QChar code = token.Text.at(++i);
            if (code == u'%') {
                expanded.append(u'%');
                continue;
            }
            // The program is always the desktop file's own word, never a substituted value.
            if (isProgram)
                return std::nullopt;
            hadCode = true;
            if (IsFileCode(code)) {
                // i has moved on to the code letter, so i - 1 is the "%". A file code with either
                // character in quotes is refused.
                if (token.Quoted[std::size_t(i - 1)] || token.Quoted[std::size_t(i)])
                    return std::nullopt;
                fileNamed = true;
                // The file may be part of a longer argument: "--open=%f" with /a/b.png gives
                // "--open=/a/b.png".
                expanded.append(file);
            } else if (code == u'c') {
                expanded.append(fields.Name);
            } else if (code == u'k') {
                expanded.append(fields.DesktopFile);
            } else if (code != u'i' && !IsDeprecatedCode(code)) {
                // Deprecated codes, and %i within a longer argument, expand to nothing; what is
                // left is unknown and refused.
                return std::nullopt;
            }
        }
        // A code that stands for nothing leaves no empty argument behind.
        if (hadCode && expanded.isEmpty())
            continue;
        argv.append(expanded);
    }
    // An Exec without a file code still gets the file, as its last argument: "viewer --new"
    // becomes viewer --new /a/b.png.
    if (!fileNamed && !file.isEmpty())
        argv.append(file);
    if (argv.isEmpty() || argv.front().isEmpty())
        return std::nullopt;
    return argv;
}

// A name with a slash is not searched for in folders and must be absolute. Otherwise the first
// folder with an executable regular file of that name wins. Empty when nothing is found.
QString FindProgram(const QString &program, const QStringList &folders)
{
    const auto executable = [](const QString &path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    if (program.isEmpty())
        return {};
    if (program.contains(u'/'))
        return QDir::isAbsolutePath(program) && executable(program) ? QDir::cleanPath(program) : QString();
    for (const QString &folder : folders) {
        QString candidate = folder + u'/' + program;
        if (executable(candidate))
            return candidate;
    }
    return {};
}

// Forks twice: the child exits at once and is reaped here, so the started program is no child of
// this process and leaves no zombie. The return waits until exec has succeeded or failed.
bool StartDetached(const LaunchCommand &command)
{
    if (!QDir::isAbsolutePath(command.Program))
        return false;
    // QProcess 6.4 encodes each argument as UTF-8 text, which turns a file name's bytes that
    // are no UTF-8 into U+FFFD; the program is started here with the exact bytes instead. All
    // is made before fork: the child of a threaded process may only make system calls.
    const QByteArray program = PathBytes(command.Program);
    const QByteArray folder = PathBytes(command.WorkingFolder);
    std::vector<QByteArray> arguments{program};
    for (const QString &argument : command.Arguments)
        arguments.push_back(PathBytes(argument));
    // These pointers lead into the byte arrays in arguments, which must stay alive and unchanged
    // until the fork. execv needs the null pointer at the end.
    std::vector<char *> argv;
    argv.reserve(arguments.size() + 1);
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The grandchild writes why exec failed; an exec that succeeds closes the pipe unwritten.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // The signal mask and ignored signals survive exec, so both are put back for the new
            // program.
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            int error = 0;
            if (!folder.isEmpty() && ::chdir(folder.constData()) != 0)
                error = errno;
            else
                ::execv(program.constData(), argv.data());
            error = error != 0 ? error : errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        // A failed second fork is reported through the same pipe, so the caller sees it as a
        // failed start.
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return false;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // End of file without a byte means exec closed the pipe; an error number or a failed read
    // counts as failure.
    return got == 0;
}

} // namespace orrelin
