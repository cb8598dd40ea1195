// SPDX-License-Identifier: MIT
#include "TestSupport.h"

#include "platform/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orrelin::test {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return path;
}

QString WritePicture(const QString &path, QSize size, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    picture.save(path);
    return path;
}

ProgramFolder::ProgramFolder()
{
    QDir(Dir.path()).mkpath(QStringLiteral("Skins/Default"));
    QDir(Dir.path()).mkpath(QStringLiteral("Buttons/Default"));
}

StartOptions ProgramFolder::Options(const QStringList &arguments) const
{
    return StartOptions{Dir.path(), SettingsPath(), arguments};
}

std::unique_ptr<TfrmMiddle> ProgramFolder::Start(const QStringList &arguments) const
{
    return std::make_unique<TfrmMiddle>(Options(arguments));
}

ScreenSizeScope::ScreenSizeScope(QSize size)
{
    SetScreenSizeForTesting(size);
}

ScreenSizeScope::~ScreenSizeScope()
{
    SetScreenSizeForTesting(std::nullopt);
}

MessageBoxCatcher::MessageBoxCatcher()
{
    Poll.setInterval(5);
    QObject::connect(&Poll, &QTimer::timeout, [this] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            Seen.push_back({box->windowTitle(), box->text(), box->icon()});
            box->done(QMessageBox::Ok);
        }
    });
    Poll.start();
}

} // namespace orrelin::test

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
