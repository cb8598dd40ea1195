// SPDX-License-Identifier: MIT
#include "desktop/SaveDialog.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Plays the user of the save dialog from inside its modal loop: notes what it proposes, types
// Typed and accepts; answers a question about replacing a file with Answer, then cancels if the
// dialog is still open.
class SaveDialogUser {
public:
    SaveDialogUser(QString typed, QMessageBox::StandardButton answer)
        : Typed(std::move(typed)), Answer(answer)
    {
        Poll.setInterval(10);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Act(); });
        Poll.start();
    }

    QString ProposedName;
    QString ProposedFolder;
    QString ProposedFilter;
    int Questions = 0;

private:
    void Act()
    {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++Questions;
            box->button(Answer)->click();
            return;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (Accepted || !edit) {
                // The question was answered No: the dialog stays, and the user gives up.
                dialog->reject();
                return;
            }
            // The folder is listed in the background, and the proposed file selected once it
            // shows; a user types after that.
            auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
            if (!view || !view->model() || view->model()->rowCount(view->rootIndex()) == 0 ||
                !view->selectionModel()->hasSelection())
                return;
            ProposedName = edit->text();
            ProposedFolder = dialog->directory().path();
            ProposedFilter = dialog->selectedNameFilter();
            // Typed into the name field, as a user does: the name typed takes the selection's place.
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, Typed);
            Accepted = true;
            // Later, from the dialog's own loop: a question it asks then runs a loop of its own,
            // in which this timer, still in its handler, would never fire again.
            QTimer::singleShot(0, dialog, [dialog] {
                static_cast<QDialog *>(dialog)->accept(); // public in QDialog, protected in QFileDialog
            });
        }
    }

    QString Typed;
    QMessageBox::StandardButton Answer;
    bool Accepted = false;
    QTimer Poll;
};

TEST(SaveDialog, ProposesTheFileAndAsksBeforeReplacingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = test::WritePicture(dir.filePath(QStringLiteral("photo.jpg")), {8, 8});
    test::WriteFile(dir.filePath(QStringLiteral("taken.png")), "someone's file");
    const struct {
        const char *Name;
        const char *Typed;
        QMessageBox::StandardButton Answer;
        const char *Saved; // in the folder; empty: nothing chosen
        QByteArray Format;
        bool Replace;
        int Questions;
    } cases[] = {
        {"a new name", "new.png", QMessageBox::No, "new.png", "png", false, 0},
        {"the kind proposed when none is typed", "new", QMessageBox::No, "new.jpg", "jpeg", false, 0},
        {"a file that is there, kept", "taken.png", QMessageBox::No, "", "", false, 1},
        {"a file that is there, replaced", "taken.png", QMessageBox::Yes, "taken.png", "png", true, 1},
        {"the shown file itself, kept", "photo.jpg", QMessageBox::No, "", "", false, 1},
    };
    for (const auto &c : cases) {
        SaveDialogUser user(QString::fromUtf8(c.Typed), c.Answer);
        const std::optional<SaveTarget> target = AskSaveTarget(nullptr, source);
        EXPECT_EQ(user.ProposedName, QStringLiteral("photo.jpg")) << c.Name;
        EXPECT_EQ(user.ProposedFolder, dir.path()) << c.Name;
        EXPECT_TRUE(user.ProposedFilter.startsWith(QStringLiteral("JPEG "))) << c.Name;
        EXPECT_EQ(user.Questions, c.Questions) << c.Name;
        if (!*c.Saved) {
            EXPECT_FALSE(target) << c.Name;
            continue;
        }
        ASSERT_TRUE(target) << c.Name;
        EXPECT_EQ(target->Path, dir.filePath(QString::fromUtf8(c.Saved))) << c.Name;
        EXPECT_EQ(target->Format, c.Format) << c.Name;
        EXPECT_EQ(target->Replace, c.Replace) << c.Name;
    }
    EXPECT_EQ(test::ReadRawFile(dir.filePath(QStringLiteral("taken.png")).toUtf8()), "someone's file");
}

TEST(SaveDialog, OffersPngForAKindThatCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = test::WriteFile(dir.filePath(QStringLiteral("anim.gif")), "GIF89a");
    QFileDialog dialog;
    SetUpSaveDialog(dialog, source);
    EXPECT_TRUE(dialog.selectedNameFilter().startsWith(QStringLiteral("PNG ")))
        << dialog.selectedNameFilter().toStdString();
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("png"));
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
}

} // namespace
} // namespace orrelin
