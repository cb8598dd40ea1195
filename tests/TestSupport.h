// SPDX-License-Identifier: MIT
#pragma once

#include "app/frmMiddle.h"

#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace orrelin::test {

// Writes text to path, making its folders; returns path.
QString WriteFile(const QString &path, const QByteArray &text);

// Saves a picture of the given size filled with colour as path (format by extension).
QString WritePicture(const QString &path, QSize size, QColor colour = Qt::red);

// A program folder in a temporary directory: settings file, Skins/ and Buttons/ beside an
// imaginary binary, so each test starts the middle window in a world of its own.
class ProgramFolder {
public:
    ProgramFolder();

    [[nodiscard]] QString Path() const { return Dir.path(); }
    [[nodiscard]] QString File(const QString &relative) const { return Dir.filePath(relative); }
    [[nodiscard]] QString SettingsPath() const { return Dir.filePath(QStringLiteral("orrelin.ini")); }
    [[nodiscard]] StartOptions Options(const QStringList &arguments = {}) const;

    // Builds the middle window as the program does at start-up.
    [[nodiscard]] std::unique_ptr<TfrmMiddle> Start(const QStringList &arguments = {}) const;

private:
    QTemporaryDir Dir;
};

// Sets the screen size for the lifetime of the object.
class ScreenSizeScope {
public:
    explicit ScreenSizeScope(QSize size);
    ~ScreenSizeScope();
    ScreenSizeScope(const ScreenSizeScope &) = delete;
    ScreenSizeScope &operator=(const ScreenSizeScope &) = delete;
};

// Answers every message box that opens while it lives, recording what it said, so code that
// shows modal boxes can run inside a test.
class MessageBoxCatcher {
public:
    struct Box {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
    };

    MessageBoxCatcher();
    [[nodiscard]] const std::vector<Box> &Boxes() const { return Seen; }

private:
    QTimer Poll;
    std::vector<Box> Seen;
};

} // namespace orrelin::test

// Lets test failures show texts as text.
void PrintTo(const QString &text, std::ostream *out);
