// SPDX-License-Identifier: MIT
#include "desktop/FileContextMenu.h"

#include "FakeDesktop.h"
#include "TestSupport.h"
#include "desktop/FilePropertiesDialog.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Builds the context menu for real files in a pretend desktop and checks its entries and what they
// do. The constructor installs applications and a default for PNG, Context() describes that
// desktop to the menu builder, and Choose() builds a menu and triggers one entry. The installed
// programs record how they were started, so tests wait for a record to appear. Message boxes are
// caught, and the properties window is looked up below Owner. Tests that need another situation
// change the desktop or their copy of the context before building the menu.
class FileContextMenuTest : public ::testing::Test {
protected:
    FileContextMenuTest()
    {
        Desktop.WriteApplication(QStringLiteral("sys1/applications/viewer.desktop"), QStringLiteral("Viewer"),
                                 QStringLiteral("viewer"), "MimeType=image/png;\n");
        Desktop.WriteApplication(QStringLiteral("sys1/applications/editor.desktop"), QStringLiteral("Editor"),
                                 QStringLiteral("editor"), "MimeType=image/png;image/jpeg;\n");
        // The & checks that menu texts are escaped, and the German name gives the locale test
        // something to pick.
        Desktop.WriteApplication(QStringLiteral("sys2/applications/paint.desktop"),
                                 QStringLiteral("Paint & Draw"), QStringLiteral("painter"),
                                 "MimeType=image/png;\nName[de]=Malen & Zeichnen\n");
        // Handles folders and not pictures, so it stays out of a picture's menu but serves as the
        // fallback for showing a folder.
        Desktop.WriteApplication(QStringLiteral("sys1/applications/filer.desktop"), QStringLiteral("Filer"),
                                 QStringLiteral("filer"), "MimeType=inode/directory;\n");
        // Makes Editor the default for PNG, which lifts it out of the submenu into "Open with
        // Editor".
        Desktop.Write(QStringLiteral("home/.config/mimeapps.list"),
                      "[Default Applications]\nimage/png=editor.desktop\n");
    }

    // Returned by value, so a test can set SaveAs, Rename or the locale on its own copy. The empty
    // callbacks here keep those two entries out of the menu. Owner stays the owner of the widget;
    // the context merely points to it.
    [[nodiscard]] FileMenuContext Context() const
    {
        // A bus that is not there: the file manager is never reached, so its fallbacks run.
        return FileMenuContext{
            Desktop.Environment(), QDBusConnection(QStringLiteral("orrelin-no-bus")), Owner.get(), {}};
    }

    // Separators are left out, so comparisons cover the order of the entries but not how they are
    // grouped.
    [[nodiscard]] static QStringList Texts(const QMenu &menu)
    {
        QStringList texts;
        const QList<QAction *> actions = menu.actions();
        for (const QAction *action : actions) {
            if (!action->isSeparator())
                texts << action->text();
        }
        return texts;
    }

    // The entry with text in menu or its submenus, nullptr when there is none.
    [[nodiscard]] static QAction *FindEntry(const QMenu &menu, const QString &text)
    {
        const QList<QAction *> actions = menu.actions();
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
            // Searches depth first and compares the exact text, so an entry is tested before its
            // own submenu, and an escaped name has to be given with its doubled &&.
            if (QAction *inside = action->menu() ? FindEntry(*action->menu(), text) : nullptr)
                return inside;
        }
        return nullptr;
    }

    // Uses ADD_FAILURE because fatal assertions need a function returning void. The test goes on
    // with nullptr after a miss, so a caller has to check before it uses the result.
    [[nodiscard]] static QAction *Entry(const QMenu &menu, const QString &text)
    {
        QAction *action = FindEntry(menu, text);
        if (!action)
            ADD_FAILURE() << "no entry " << text.toStdString();
        return action;
    }

    // Builds the menu for path and triggers the entry with text, as a click on it would.
    void Choose(const QString &path, const QString &text)
    {
        // The menu is gone when this method returns, so whatever an entry starts, such as a
        // program or the properties window, has to live on without it.
        QMenu menu;
        BuildFileContextMenu(menu, path, Context());
        if (QAction *action = Entry(menu, text))
            action->trigger();
    }

    // Chooses the "Open With" entry with text for path and waits for program to record how it
    // was started; none when it never was.
    std::optional<test::Recorded> OpenWith(const QString &path, const char *text, const char *program)
    {
        const QString name = QString::fromLatin1(program);
        // Removes the record of an earlier start; otherwise the wait below would end at once with
        // old arguments.
        QFile::remove(Desktop.Path(QStringLiteral("bin/%1.record").arg(name)));
        Choose(path, QString::fromLatin1(text));
        std::optional<test::Recorded> recorded;
        // The wait's own result can be dropped: recorded stays empty on a timeout, which the
        // caller sees. Waiting also keeps the event loop running.
        static_cast<void>(QTest::qWaitFor([&] { return (recorded = Desktop.RecordOf(name)).has_value(); }));
        return recorded;
    }

    // Declared first because Picture is written below its folder. Members are initialized in this
    // order and destroyed in reverse, so the desktop also outlives Owner.
    test::FakeDesktop Desktop;
    std::unique_ptr<QWidget> Owner = std::make_unique<QWidget>();
    QString Picture = test::WritePicture(Desktop.Path(QStringLiteral("pictures/shot.png")), QSize(30, 20));
};

TEST_F(FileContextMenuTest, EntriesInOrderWithTheOtherApplicationsInTheSubmenu)
{
    QMenu menu;
    BuildFileContextMenu(menu, Picture, Context());
    EXPECT_EQ(Texts(menu), (QStringList{"Open with Editor", "Open With", "Show in Folder", "Copy",
                                        "Copy Path", "Move to Trash", "Properties"}));
    const QMenu *others = Entry(menu, QStringLiteral("Open With"))->menu();
    ASSERT_TRUE(others);
    // A single & in a QAction text marks the shortcut letter and disappears from view, so "Paint &
    // Draw" must be given to the menu as "Paint && Draw".
    EXPECT_EQ(Texts(*others), (QStringList{"Viewer", "Paint && Draw"}));

    // Every entry has a picture even where the desktop has no icon theme.
    for (const QAction *action : menu.actions() + others->actions()) {
        if (action->isSeparator())
            continue;
        // An icon can exist and still be fully transparent, so the pixels are searched for one
        // with an alpha above zero. The search stops at the first.
        const QImage icon = action->icon().pixmap(16, 16).toImage();
        bool drawn = false;
        for (int y = 0; y < icon.height() && !drawn; ++y) {
            for (int x = 0; x < icon.width() && !drawn; ++x)
                drawn = qAlpha(icon.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(drawn) << action->text().toStdString();
    }
}

TEST_F(FileContextMenuTest, SaveAsComesAfterTheApplicationsWhenTheWindowCanSave)
{
    FileMenuContext saving = Context();
    int saves = 0;
    // Setting the callback is what makes the entry appear. trigger() runs it before returning, so
    // the count can be checked without waiting.
    saving.SaveAs = [&saves] { ++saves; };
    QMenu menu;
    BuildFileContextMenu(menu, Picture, saving);
    EXPECT_EQ(Texts(menu), (QStringList{"Open with Editor", "Open With", "Save As\u2026", "Show in Folder",
                                        "Copy", "Copy Path", "Move to Trash", "Properties"}));
    Entry(menu, QStringLiteral("Save As\u2026"))->trigger();
    EXPECT_EQ(saves, 1);
}

TEST_F(FileContextMenuTest, NamesFollowTheLocaleAndAFileWithoutApplicationsHasNoOpenWith)
{
    FileMenuContext german = Context();
    // The entry's key is Name[de], so a match requires dropping both the country and the encoding
    // from de_DE.UTF-8. Viewer has no German name and keeps its plain one.
    german.Environment.MessagesLocale = QStringLiteral("de_DE.UTF-8");
    QMenu menu;
    BuildFileContextMenu(menu, Picture, german);
    EXPECT_EQ(Texts(*Entry(menu, QStringLiteral("Open With"))->menu()),
              (QStringList{"Viewer", "Malen && Zeichnen"}));

    // No installed application takes text files, so both the default entry and the submenu are
    // absent, not shown empty or disabled.
    QMenu textMenu;
    BuildFileContextMenu(textMenu, test::WriteFile(Desktop.Path(QStringLiteral("notes.txt")), "text"),
                         Context());
    EXPECT_EQ(Texts(textMenu),
              (QStringList{"Show in Folder", "Copy", "Copy Path", "Move to Trash", "Properties"}));
}

TEST_F(FileContextMenuTest, RenameIsOfferedBesideTheTrashWhenTheWindowCanFollowIt)
{
    FileMenuContext context = Context();
    int renames = 0;
    // As with SaveAs, the entry depends on this callback; the menu itself renames nothing.
    context.Rename = [&] { ++renames; };
    QMenu menu;
    BuildFileContextMenu(menu, Picture, context);
    EXPECT_EQ(Texts(menu), (QStringList{"Open with Editor", "Open With", "Show in Folder", "Copy",
                                        "Copy Path", "Rename\u2026", "Move to Trash", "Properties"}));
    QAction *rename = Entry(menu, QStringLiteral("Rename\u2026"));
    ASSERT_TRUE(rename);
    EXPECT_FALSE(rename->icon().pixmap(16, 16).isNull());
    rename->trigger();
    EXPECT_EQ(renames, 1);
}

TEST_F(FileContextMenuTest, OpenWithGivesTheApplicationTheFileAsOneArgument)
{
    // Each name would go wrong in its own way if it passed through a shell, were expanded twice as
    // an Exec line or were split at white space.
    const char *names[] = {"a b.png",      "it's \"q\".png", "$(touch pwned).png",
                           "100%f %u.png", "-rf.png",        "line\nbreak.png"};
    for (const char *name : names) {
        const QString picture = test::WritePicture(
            Desktop.Path(QStringLiteral("pictures/") + QString::fromUtf8(name)), QSize(4, 4));
        // Covers both ways to start a program: the default's entry in the menu and one inside the
        // submenu.
        for (const auto &[text, program] :
             {std::pair{"Open with Editor", "editor"}, std::pair{"Viewer", "viewer"}}) {
            const std::optional<test::Recorded> recorded = OpenWith(picture, text, program);
            ASSERT_TRUE(recorded.has_value()) << program;
            EXPECT_EQ(recorded->Arguments, QStringList{picture}) << name;
            EXPECT_EQ(recorded->WorkingFolder, Desktop.Home()) << name;
        }
    }
    // Had a shell run $(touch pwned), the file would appear in the program's working folder, which
    // was just checked to be the home folder.
    EXPECT_FALSE(QFileInfo::exists(Desktop.Home() + QStringLiteral("/pwned")));
}

// A file named in Latin-1 reaches the application by its bytes, not as the name Qt makes of it
// with U+FFFD, which lies beside it here.
TEST_F(FileContextMenuTest, OpenWithGivesTheApplicationTheExactBytesOfTheName)
{
    const test::EmptiedAtEnd emptied(Desktop.Root());
    const QByteArray folder = QFile::encodeName(Desktop.Path(QStringLiteral("pictures")));
    // Three copies of the same PNG: two names with the lone byte E9 and, between them, the decoy
    // whose name really contains U+FFFD.
    for (const QByteArray &name :
         {QByteArray("caf\xE9.png"), QByteArray("caf\xEF\xBF\xBD.png"), QByteArray("caf\xE9")})
        ASSERT_FALSE(test::WriteRawFile(folder, name, test::ReadAll(Picture)).isEmpty());
    // Without a suffix, the type comes from the contents.
    for (const QByteArray &name : {QByteArray("caf\xE9.png"), QByteArray("caf\xE9")}) {
        const QString picture = PathFromBytes(folder + '/' + name);
        for (const auto &[text, program] :
             {std::pair{"Open with Editor", "editor"}, std::pair{"Viewer", "viewer"}}) {
            const std::optional<test::Recorded> recorded = OpenWith(picture, text, program);
            ASSERT_TRUE(recorded.has_value()) << program;
            // Compares raw bytes because the decoded argument would look the same if the decoy had
            // been passed.
            EXPECT_EQ(recorded->ArgumentBytes, QList<QByteArray>{folder + '/' + name}) << program;
            EXPECT_EQ(recorded->WorkingFolder, Desktop.Home());
        }
    }
}

TEST_F(FileContextMenuTest, AnApplicationThatCannotStartIsReported)
{
    QMenu menu;
    BuildFileContextMenu(menu, Picture, Context());
    // Removed after the menu was built, so the entry is there and the failure comes from starting
    // the program.
    QFile::remove(Desktop.Path(QStringLiteral("bin/editor")));
    // Has to exist before the trigger, so that the box is caught when it opens.
    const test::MessageBoxCatcher boxes;
    Entry(menu, QStringLiteral("Open with Editor"))->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, u"Could not start Editor.");
    EXPECT_EQ(boxes.Boxes()[0].Title, u"Orrelin");
}

TEST_F(FileContextMenuTest, ShowInFolderWithoutAFileManagerOpensTheFolder)
{
    Choose(Picture, QStringLiteral("Show in Folder"));
    std::optional<test::Recorded> recorded;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (recorded = Desktop.RecordOf(QStringLiteral("filer"))).has_value(); }));
    // Filer receives the folder and not the picture, as it was opened for the folder's type.
    EXPECT_EQ(recorded->Arguments, QStringList{Desktop.Path(QStringLiteral("pictures"))});

    // With Filer's entry gone, nothing handles folders. Choose builds a new menu and context, so
    // the change takes effect, and the last resort is a message.
    QFile::remove(Desktop.Path(QStringLiteral("sys1/applications/filer.desktop")));
    const test::MessageBoxCatcher boxes;
    Choose(Picture, QStringLiteral("Show in Folder"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, u"No application could show the folder of \"shot.png\".");
}

TEST_F(FileContextMenuTest, CopyAndCopyPathFillTheClipboard)
{
    const QString picture =
        test::WritePicture(Desktop.Path(QStringLiteral("pictures/a b#.png")), QSize(4, 4));
    Choose(picture, QStringLiteral("Copy"));
    // The clipboard owns this data, and choosing "Copy Path" below replaces it, so it is examined
    // before that.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(picture)});
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\n" + QUrl::fromLocalFile(picture).toEncoded());
    EXPECT_EQ(data->data(QStringLiteral("application/x-kde-cutselection")), "0");

    Choose(picture, QStringLiteral("Copy Path"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), picture);
}

TEST_F(FileContextMenuTest, MoveToTrashMovesTheFileOrSaysWhyNot)
{
    {
        // The trash is found through the process's HOME, so that is pointed at the pretend home.
        // The block ends this scope and its message catcher before the second half sets up its
        // own.
        const test::EnvironmentScope env(
            {{"HOME", Desktop.Home().toUtf8()}, {"XDG_DATA_HOME", std::nullopt}});
        const test::MessageBoxCatcher boxes;
        Choose(Picture, QStringLiteral("Move to Trash"));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_FALSE(QFileInfo::exists(Picture));
        EXPECT_TRUE(QFileInfo::exists(Desktop.Home() + QStringLiteral("/.local/share/Trash/files/shot.png")));
    }
    const QString kept = test::WritePicture(Desktop.Path(QStringLiteral("pictures/kept.png")), QSize(4, 4));
    // A home below a regular file cannot hold a trash, which forces the move to fail.
    const QString plainFile = Desktop.Write(QStringLiteral("plain"), "x");
    const test::EnvironmentScope env(
        {{"HOME", (plainFile + QStringLiteral("/home")).toUtf8()}, {"XDG_DATA_HOME", std::nullopt}});
    const test::MessageBoxCatcher boxes;
    Choose(kept, QStringLiteral("Move to Trash"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Only the start is compared, leaving room for the reason that may follow.
    EXPECT_TRUE(boxes.Boxes()[0].Text.startsWith(u"Could not move \"kept.png\" to the trash."));
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST_F(FileContextMenuTest, PropertiesWithoutAFileManagerShowOurOwnWindow)
{
    Choose(Picture, QStringLiteral("Properties"));
    FilePropertiesDialog *dialog = nullptr;
    // The window may appear after Choose has returned. The lambda stores the pointer on each try,
    // and && keeps isVisible() from being called on nullptr.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bool((dialog = Owner->findChild<FilePropertiesDialog *>()) && dialog->isVisible()); }));
    const auto *form = dialog->findChild<QFormLayout *>();
    ASSERT_TRUE(form);
    QStringList rows;
    for (int row = 0; row < form->rowCount(); ++row) {
        const auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        const auto *field = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        rows << label->text() + u' ' + field->text();
    }
    // A fatal check, because the lines below index rows 0 to 5.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], u"Name: shot.png");
    EXPECT_EQ(rows[1], QStringLiteral("Folder: ") + Desktop.Path(QStringLiteral("pictures")));
    // The description in the middle comes from the system's type database and may differ, so just
    // the label and the type name are fixed.
    EXPECT_TRUE(rows[2].startsWith(u"Type: ") && rows[2].endsWith(u"(image/png)")) << rows[2].toStdString();
    EXPECT_EQ(rows[3], QStringLiteral("Size: %1 bytes").arg(QFileInfo(Picture).size()));
    EXPECT_EQ(rows[4], u"Picture size: 30 × 20 pixels");
    EXPECT_TRUE(rows[5].startsWith(u"Modified: ")) << rows[5].toStdString();
    dialog->close();
    // The closed window must also vanish from Owner, so it is deleted and not just hidden. From
    // here on dialog may dangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!Owner->findChild<FilePropertiesDialog *>()); }));
}

} // namespace
} // namespace orrelin
