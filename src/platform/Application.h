// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <thread>

namespace orrelin {

// The application's title: taskbar entry and caption of the program's message boxes.
inline constexpr char16_t ApplicationTitle[] = u"Orrelin";

// What --help and --version print, for arguments (without the program's name) that ask for
// either before a "--"; nullopt when they ask for neither. They are answered before any window
// or display is needed.
[[nodiscard]] std::optional<QString> InformationRequested(const QStringList &arguments,
                                                          const QString &program);

// The program's version, as "Orrelin 0.1.0".
[[nodiscard]] QString VersionText();

// The arguments after the program's name, once Qt has taken its own options (-platform ...).
struct CommandLine {
    QStringList Pictures;  // the arguments that name pictures, in their order
    QString UnknownOption; // the first argument named like an option that none is; empty if none
};
// Before a "--", an argument that starts with "-" and is longer than that is an option; after it,
// every argument names a picture.
[[nodiscard]] CommandLine ReadCommandLine(const QStringList &arguments);

// What a command line with an unknown option prints to standard error before the program
// ends with status 2, as command-line programs do.
[[nodiscard]] QString UnknownOptionText(const QString &option, const QString &program);

// Before QApplication exists: a Wayland session gives clients neither exact window positions
// nor the global cursor, which the window group needs, so run under XWayland unless the user
// chose a platform.
void PreferX11UnderWayland(int argc, char **argv);

// Before the application object: fontconfig reads its configuration and the font cache on a
// thread of its own while Qt loads its platform plugin and connects to the display. Qt's font
// set-up, which the first widget needs, then finds that done instead of doing it on the GUI
// thread. The thread is joined when the returned object goes.
[[nodiscard]] std::jthread LoadFontConfigurationAhead();

// Shows message in an error box captioned with the application title.
void ShowErrorBox(QWidget *parent, const QString &message);

// The application object: an error that escapes an event handler is shown in an error box and
// the program goes on. SIGTERM, SIGINT and SIGHUP end the program in order, so the settings are
// still written when the session logs out.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void InstallTerminationSignals();
};

} // namespace orrelin
