// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "desktop/SaveDialog.h"
#include "picture/Picture.h"
#include "view/PicturePanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

class SaveAsTest : public test::GroupTest {
protected:
    void SetUp() override { Middle->Show(); }
    // Hidden files are listed too, so a temporary file left behind by a save would show up in the
    // comparisons.
    QStringList Files() const { return QDir(Pictures.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(SaveAsTest, TheSavedFileIsShownUneditedAndSteppingGoesOnFromIt)
{
    const QString photo = test::WritePicture(Pictures.filePath(QStringLiteral("photo.jpg")), QSize(64, 48));
    test::Open(*Middle, photo);
    ASSERT_TRUE(Middle->RunViewerCommand(QStringLiteral("rotate90right")));
    ASSERT_TRUE(Middle->Edited);

    const QString saved = Pictures.filePath(QStringLiteral("turned.jpg"));
    Middle->SaveShownTo(SaveTarget{saved, "jpeg", false});
    // SaveShownTo returns before the file is written and shown. The path changes only once the new
    // file has taken over, so it is the thing to wait for.
    QTRY_COMPARE_WITH_TIMEOUT(Middle->ImagePath, saved, 10000);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    // The 64 by 48 photo was turned before saving, so the new file is 48 by 64 and needs no
    // further edit to look the same.
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(48, 64));
    EXPECT_FALSE(Middle->Edited);
    EXPECT_EQ(Middle->Image2->PanelMessage(), u"Saved turned.jpg");
    // The file it came from is as it was.
    EXPECT_EQ(LoadPicture(photo).size(), QSize(64, 48));
}

TEST_F(SaveAsTest, SavingOverTheShownFileShowsItAnew)
{
    const QString photo = test::WritePicture(Pictures.filePath(QStringLiteral("photo.png")), QSize(40, 30));
    test::Open(*Middle, photo);
    ASSERT_TRUE(Middle->RunViewerCommand(QStringLiteral("rotate90left")));

    Middle->SaveShownTo(SaveTarget{photo, "png", true});
    // The path is the same before and after this save, so it cannot tell when the save is done;
    // the edited mark going away can.
    QTRY_VERIFY_WITH_TIMEOUT(!Middle->Edited, 10000);
    ASSERT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, photo);
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 40));
    // Read back from disk, to prove that the turned picture replaced the file's content and is not
    // just what the view still holds.
    EXPECT_EQ(LoadPicture(photo).size(), QSize(30, 40));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("photo.png")});
}

TEST_F(SaveAsTest, AFailedSaveKeepsTheEditedPictureAndSaysWhy)
{
    const QString scan = test::WritePicture(Pictures.filePath(QStringLiteral("scan.png")), QSize(30, 20));
    test::Open(*Middle, scan);
    ASSERT_TRUE(Middle->RunViewerCommand(QStringLiteral("mirrorx")));

    // The folder "gone" does not exist, so the save has to fail. Neither the path nor the edited
    // mark changes then, which leaves the message as the only sign to wait for.
    Middle->SaveShownTo(SaveTarget{Pictures.filePath(QStringLiteral("gone/scan.png")), "png", false});
    QTRY_VERIFY_WITH_TIMEOUT(Middle->Image2->PanelMessage().startsWith(u"Cannot save scan.png: "), 10000);
    EXPECT_EQ(Middle->ImagePath, scan);
    EXPECT_TRUE(Middle->Edited);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("scan.png")});
}

TEST_F(SaveAsTest, CtrlSAsksWhereAndCancellingWritesNothing)
{
    const QString scan = test::WritePicture(Pictures.filePath(QStringLiteral("scan.png")), QSize(30, 20));
    test::Open(*Middle, scan);
    QString title;
    QTimer poll;
    poll.setInterval(10);
    // The dialog blocks the key press below in its own event loop, so a timer has to find and
    // cancel it. The slot writes to title, which is declared before poll and so outlives it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
                title = dialog->windowTitle();
                dialog->reject();
            }
    });
    poll.start();
    QTest::keyClick(Middle->Image2, Qt::Key_S, Qt::ControlModifier);
    // Stays empty if no dialog ever came up, so this also proves that the key opened one.
    EXPECT_EQ(title, u"Save As");
    EXPECT_EQ(Middle->ImagePath, scan);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("scan.png")});
}

} // namespace
} // namespace orrelin
