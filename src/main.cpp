// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"
#include "desktop/XdgEnvironment.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/StartupTrace.h"

#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    orrelin::TraceStartup("main");
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const auto text =
            orrelin::InformationRequested(arguments, QFileInfo(QString::fromLocal8Bit(argv[0])).fileName())) {
        std::fputs(text->toLocal8Bit().constData(), stdout);
        return 0;
    }
    orrelin::PreferX11UnderWayland(argc, argv);
    const std::jthread fonts = orrelin::LoadFontConfigurationAhead();
    orrelin::Application app(argc, argv);
    orrelin::TraceStartup("application object (platform plugin, X connection)");

    orrelin::StartOptions options;
    options.ProgramFolder = orrelin::ProgramFolder();
    options.SettingsPath = orrelin::SettingsLocation(QCoreApplication::applicationFilePath(),
                                                     orrelin::XdgEnvironment::FromProcess().ConfigHome);
    // Qt has taken its own options out of argv by now; whatever else looks like an option is a
    // mistake. Read from the bytes: QCoreApplication::arguments() loses those that are no UTF-8.
    const orrelin::CommandLine line = orrelin::ReadCommandLine(orrelin::ArgumentsFromBytes(argc, argv));
    if (!line.UnknownOption.isEmpty()) {
        const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
        std::fputs(orrelin::UnknownOptionText(line.UnknownOption, program).toLocal8Bit().constData(), stderr);
        return 2;
    }
    // Made absolute here by their bytes: Qt would do it through its names, losing those bytes.
    for (const QString &picture : line.Pictures)
        options.Arguments.append(orrelin::AbsolutePath(picture));

    orrelin::TfrmMiddle frmMiddle(options);
    orrelin::TraceStartup("middle window built");
    frmMiddle.Show();
    orrelin::TraceStartup("window group shown");
    QTimer::singleShot(0, [] { orrelin::TraceStartup("event loop running"); });
    return app.exec();
}
