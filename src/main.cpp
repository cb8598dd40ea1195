// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"
#include "desktop/XdgEnvironment.h"
#include "platform/Application.h"
#include "platform/Paths.h"

int main(int argc, char **argv)
{
    orrelin::PreferX11UnderWayland(argc, argv);
    orrelin::Application app(argc, argv);

    orrelin::StartOptions options;
    options.ProgramFolder = orrelin::ProgramFolder();
    options.SettingsPath = orrelin::SettingsLocation(QCoreApplication::applicationFilePath(),
                                                     orrelin::XdgEnvironment::FromProcess().ConfigHome);
    options.Arguments = QCoreApplication::arguments().mid(1);

    orrelin::TfrmMiddle frmMiddle(options);
    frmMiddle.Show();
    return app.exec();
}
