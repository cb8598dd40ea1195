// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Watches for the popup menu a call opens, notes where it appeared, and then either clicks the
// entry with the given text or, with none given, dismisses the menu with Escape.
class PopupWatcher {
public:
    // Has to be made before the call that opens the menu. The menu is handled by the timer while
    // that call is still running, so the results can be checked as soon as it returns.
    explicit PopupWatcher(QString choice = {}) : Choice(std::move(choice))
    {
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            // Stopped before the click or key press, so that events handled during it cannot start
            // this a second time.
            Poll.stop();
            // Noted now, as the menu may be gone after the click.
            Seen = menu->pos();
            const QList<QAction *> actions = menu->actions();
            for (QAction *action : actions) {
                if (!Choice.isEmpty() && action->text() == Choice) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
            // Also reached when no entry has the wanted text. Closing the menu then lets the
            // waiting call return, and the test fails on its checks instead of hanging.
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        Poll.start();
    }

    // Empty as long as no menu has appeared.
    std::optional<QPoint> Seen;

private:
    QString Choice;
    QTimer Poll;
};

class Image2ContextPopupTest : public ::testing::Test {
protected:
    // Sets the path and the picture directly, without opening the file through the program. The
    // two must belong together, as the menu depends on both.
    void Show(const QString &path)
    {
        Middle->ImagePath = path;
        Middle->CurrentImage = LoadPicture(path);
    }

    // Comes first because both Middle and Picture are made from it.
    test::ProgramFolder Folder;
    std::unique_ptr<TfrmMiddle> Middle = Folder.Start();
    QString Picture = test::WritePicture(Folder.File(QStringLiteral("pictures/shot.png")), QSize(30, 20));
};

TEST_F(Image2ContextPopupTest, NoMenuWithoutAPictureOrWhenItsFileHasGone)
{
    const PopupWatcher watcher;
    EXPECT_FALSE(Middle->Image2ContextPopup());
    Show(Picture);
    // The picture is still in memory, but the menu acts on the file, so without the file there is
    // none.
    QFile::remove(Picture);
    EXPECT_FALSE(Middle->Image2ContextPopup());
    EXPECT_FALSE(watcher.Seen);
    EXPECT_TRUE(Middle->CurrentImage.has_value());
}

TEST_F(Image2ContextPopupTest, OpensAtTheCursorAndCarriesOutTheChosenEntry)
{
    Show(Picture);
    QCursor::setPos(300, 200);
    const PopupWatcher watcher(QStringLiteral("Copy Path"));
    EXPECT_TRUE(Middle->Image2ContextPopup());
    EXPECT_EQ(watcher.Seen, QPoint(300, 200));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Picture);
    // The picture stays shown.
    EXPECT_EQ(Middle->ImagePath, Picture);
    ASSERT_TRUE(Middle->CurrentImage.has_value());
    EXPECT_EQ(Middle->CurrentImage->size(), QSize(30, 20));
}

TEST_F(Image2ContextPopupTest, DismissingTheMenuCarriesOutNothing)
{
    Show(Picture);
    // Known text in the clipboard, so that an entry such as Copy Path carried out by mistake would
    // show.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const PopupWatcher watcher;
    EXPECT_TRUE(Middle->Image2ContextPopup());
    EXPECT_TRUE(watcher.Seen);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
    EXPECT_TRUE(QFileInfo::exists(Picture));
}

} // namespace
} // namespace orrelin
