// SPDX-License-Identifier: MIT
#pragma once

#include "app/WindowGroup.h"
#include "app/frmMiddle.h"
#include "platform/FormGroup.h"
#include "skin/Skin.h"
#include "toolbar/ToolbarPanel.h"
#include "view/PicturePanel.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace orrelin::test {

// The whole content of the file at path; empty when it cannot be read.
QByteArray ReadAll(const QString &path);

// Counts the paints of a widget, from its construction on.
class PaintCounter : public QObject {
public:
    PaintCounter() = default;
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// Writes text to path, making its folders; returns path.
QString WriteFile(const QString &path, const QByteArray &text);

// Saves a picture of the given size filled with colour as path (format by extension).
QString WritePicture(const QString &path, QSize size, QColor colour = Qt::red);

// Writes content to a file of folder named by the raw bytes of name, which need not be UTF-8,
// without going through Qt's file names; returns the file's bytes, empty when it failed.
QByteArray WriteRawFile(const QString &folder, const QByteArray &name, const QByteArray &content);
// The same in a folder given by its raw bytes.
QByteArray WriteRawFile(const QByteArray &folder, const QByteArray &name, const QByteArray &content);
// The bytes of the file named by path bytes, read without Qt's file names; empty when none.
QByteArray ReadRawFile(const QByteArray &path);

// Empties folder when it goes, names that are no UTF-8 too: QTemporaryDir leaves those behind,
// since Qt 6.4 does not list them. Declared after the QTemporaryDir, so it goes first.
class EmptiedAtEnd {
public:
    explicit EmptiedAtEnd(const QString &folder) : Folder(folder.toUtf8()) {}
    ~EmptiedAtEnd();
    EmptiedAtEnd(const EmptiedAtEnd &) = delete;
    EmptiedAtEnd &operator=(const EmptiedAtEnd &) = delete;

private:
    QByteArray Folder;
};

// A PNG of size whose header reads well but whose compressed pixel data is overwritten with
// bytes, so that a decode fails only once it reaches the pixels.
[[nodiscard]] QByteArray DamagedPng(QSize size);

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

// Watches for the popup menu a call opens, notes where it appeared, and then either clicks the
// entry with the given text or, with none given, dismisses the menu with Escape.
class PopupWatcher {
public:
    explicit PopupWatcher(QString choice = {}) : Choice(std::move(choice))
    {
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            Poll.stop();
            Seen = menu->pos();
            const QList<QAction *> actions = menu->actions();
            for (const QAction *action : actions) {
                Items.push_back(action->text());
                Icons.push_back(action->icon());
            }
            for (QAction *action : actions) {
                if (!Choice.isEmpty() && action->text() == Choice) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        Poll.start();
    }

    std::optional<QPoint> Seen;
    // The menu's entries as it showed them.
    QStringList Items;
    QList<QIcon> Icons;

private:
    QString Choice;
    QTimer Poll;
};

} // namespace orrelin::test

// Lets test failures show texts as text.
void PrintTo(const QString &text, std::ostream *out);

namespace orrelin::test {

// Why the five windows do not frame the middle window as GroupRectsFor places them in the
// current look; empty when they do. Rolled up, the lower windows must be off the screen and
// the title bar spans the middle's columns. The title bar keeps its top edge when it changes
// height in place (rolling, a change of look), so its top may lie off by the difference
// between the skin's title bar heights.
[[nodiscard]] QString GroupFramingFault(const TfrmMiddle &middle);

} // namespace orrelin::test

namespace orrelin::test {

// Waits until the picture asked for last has been decoded and shown, or has failed; false when
// it has not after several seconds.
[[nodiscard]] bool WaitForPicture(const TfrmMiddle &middle);

// Waits until a file written now would get a later modification time than path has: file times
// tick coarsely, and a change within the same tick cannot be told from none.
[[nodiscard]] bool WaitForLaterFileTime(const QString &path);

// Takes the shown group through what a user does with any skin and button set: opens picture,
// hovers over the toolbar and the title bar, changes the look, rolls up and down, resizes and
// paints. Clicks nothing that opens a dialog. Returns the first step after which the group no
// longer frames the middle window, with the fault; empty when every step kept it framed.
[[nodiscard]] QString ExerciseGroup(TfrmMiddle &middle, const QString &picture);

// Waits until the skin and the button set asked for from the menus are read and in use; false
// when they are not after several seconds.
[[nodiscard]] bool WaitForSwitches(const TfrmMiddle &middle);

// Opens path as a drop would, and waits for its decode.
void Open(TfrmMiddle &middle, const QString &path);

// Puts in use a copy of middle's skin (the defaults when it has none) changed by edit, as if a
// skin with those values had been read.
void EditSkin(TfrmMiddle &middle, const std::function<void(Skin &)> &edit);

// The program started from a folder of its own on a 1280 x 1024 screen, with a folder for
// pictures.
class GroupTest : public ::testing::Test {
protected:
    // A picture of size written under name in Pictures; its path.
    QString Picture(const char *name, QSize size)
    {
        return WritePicture(Pictures.filePath(QString::fromLatin1(name)), size);
    }

    ProgramFolder Folder;
    ScreenSizeScope Screen{QSize(1280, 1024)};
    QTemporaryDir Pictures;
    std::unique_ptr<TfrmMiddle> Middle = Folder.Start();
};

} // namespace orrelin::test
