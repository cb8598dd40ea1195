// SPDX-License-Identifier: MIT
#include "platform/Application.h"

#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orrelin {

namespace {

// Gets the program started and stopped: it answers information options, sorts arguments into
// pictures and an unknown option, picks the Qt platform, and provides an application object that
// catches exceptions and turns signals into an orderly quit. The platform choice has to come
// before that object, because Qt reads QT_QPA_PLATFORM while it is built. A signal travels through
// this socket pair: the handler writes a byte to end 1, a notifier on end 0 wakes the event loop,
// and the loop quits. Both ends are -1 until the pair is made.
int SignalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls are allowed. write is one and
// QCoreApplication::quit is not, so quitting is left to the notifier's slot.
extern "C" void OnTerminationSignal(int)
{
    const char byte = 1;
    // A write that fails on a full buffer loses nothing: the bytes already waiting wake the loop
    // just as well.
    [[maybe_unused]] const auto written = ::write(SignalPipe[1], &byte, 1);
}

bool ArgumentsChoosePlatform(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

} // namespace

QString VersionText()
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf16(ApplicationTitle), QStringLiteral(ORRELIN_VERSION));
}

namespace {

QString UsageText(const QString &program)
{
    return QStringLiteral("Usage: %1 [PICTURE...]\n"
                          "A picture viewer whose whole window is drawn from a skin.\n"
                          "\n"
                          "Opens the first PICTURE; the arrow keys, the wheel and the arrow buttons step\n"
                          "through the pictures. Without a PICTURE the window opens empty: drop pictures\n"
                          "on it, or press Ctrl+O. Give a picture named like an option with its folder\n"
                          "(./-a.png) or after --.\n"
                          "\n"
                          "  -h, --help     show this text and exit\n"
                          "  -v, --version  show the version and exit\n"
                          "\n"
                          "Keys: Right/Left/Space/BackSpace step, Home/End first/last, +/-/1 zoom,\n"
                          "R/Shift+R turn, H/V mirror, Delete trash, Esc/Q close.\n")
        .arg(program);
}

} // namespace

// The first such option met decides: "-v -h" gives the version, "a.png -h" the usage text, and "--
// -h" nothing.
std::optional<QString> InformationRequested(const QStringList &arguments, const QString &program)
{
    for (const QString &argument : arguments) {
        if (argument == u"--")
            break;
        if (argument == u"--version" || argument == u"-v")
            return VersionText() + u'\n';
        if (argument == u"--help" || argument == u"-h")
            return UsageText(program);
    }
    return std::nullopt;
}

// For example "-x a.png -- -b.png" gives UnknownOption "-x" and the pictures "a.png" and "-b.png".
CommandLine ReadCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == u"--") {
            options = false;
            // Only the first "--" is swallowed; a second one comes by with options already false
            // and is taken as a picture's name.
            continue;
        }
        // "-" alone is a name like any other.
        if (options && argument.startsWith(u'-') && argument.size() > 1) {
            // Help and version are known here too, so they are passed over without becoming
            // pictures or errors; InformationRequested is what answers them.
            if (line.UnknownOption.isEmpty() && argument != u"-h" && argument != u"--help" &&
                argument != u"-v" && argument != u"--version")
                line.UnknownOption = argument;
            continue;
        }
        line.Pictures.append(argument);
    }
    return line;
}

QString UnknownOptionText(const QString &option, const QString &program)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the program's name is
    // not mistaken for a place to fill.
    return QStringLiteral("%1: unknown option %2\n").arg(program, option) + UsageText(program);
}

void PreferX11UnderWayland(int argc, char **argv)
{
    // An empty variable counts as unset and does not stop the switch to xcb.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || ArgumentsChoosePlatform(argc, argv))
        return;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::jthread LoadFontConfigurationAhead()
{
    // fontconfig's initialisation is safe from any thread: a caller that comes while it runs
    // does the same work beside it and one result is kept, so at worst nothing is gained.
    return std::jthread([] { FcInit(); });
}

void ShowErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QString::fromUtf16(ApplicationTitle), message);
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("orrelin"));
    setApplicationDisplayName(QString::fromUtf16(ApplicationTitle));
    setDesktopFileName(QStringLiteral("orrelin"));
    InstallTerminationSignals();
}

// With the default actions back, a signal that arrives after the event loop has ended stops the
// process instead of writing a byte that no notifier reads.
Application::~Application()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
}

// Exceptions must not pass through Qt's event loop, so they are stopped here, where each event is
// delivered. The error box runs an event loop of its own, so further events come through this
// function while it is open.
bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ShowErrorBox(activeWindow(), QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorBox(activeWindow(), tr("An unexpected error occurred."));
    }
    return false;
}

// The pair must exist before the handlers are installed, as they write to it. If it cannot be
// made, the signals keep the actions they had.
void Application::InstallTerminationSignals()
{
    if (SignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return;
    ::fcntl(SignalPipe[1], F_SETFL, O_NONBLOCK);
    auto *notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char byte;
        // The byte has to be taken out, or the notifier would go on firing for the same signal.
        [[maybe_unused]] const auto got = ::read(SignalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

} // namespace orrelin
