// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "picture/Picture.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::PopupWatcher;

// Checks when the picture's context menu opens, where it opens, and that only a chosen entry has
// an effect. Show puts a path and its loaded picture straight into the window, without the
// viewer's own way of opening. A PopupWatcher then deals with the menu while Image2ContextPopup
// runs, so it has to be made before that call.
class Image2ContextPopupTest : public ::testing::Test {
protected:
    void Show(const QString &path)
    {
        Middle->ImagePath = path;
        Middle->Image2->CurrentImage = LoadPicture(path);
    }

    // The order of these members matters: Middle and Picture are built from Folder, and members
    // are destroyed in reverse, so the window goes before the folder it runs in.
    test::ProgramFolder Folder;
    std::unique_ptr<TfrmMiddle> Middle = Folder.Start();
    QString Picture = test::WritePicture(Folder.File(QStringLiteral("pictures/shot.png")), QSize(30, 20));
};

TEST_F(Image2ContextPopupTest, NoMenuWithoutAPictureOrWhenItsFileHasGone)
{
    const PopupWatcher watcher;
    EXPECT_FALSE(Middle->Image2ContextPopup());
    Show(Picture);
    // The picture stays loaded and only its file goes, so the refusal that follows comes from the
    // missing file.
    QFile::remove(Picture);
    EXPECT_FALSE(Middle->Image2ContextPopup());
    EXPECT_FALSE(watcher.Seen);
    EXPECT_TRUE(Middle->Image2->CurrentImage.has_value());
}

TEST_F(Image2ContextPopupTest, OpensAtTheCursorAndCarriesOutTheChosenEntry)
{
    Show(Picture);
    // The cursor is put at a known point, which the menu's position must then match.
    QCursor::setPos(300, 200);
    const PopupWatcher watcher(QStringLiteral("Copy Path"));
    EXPECT_TRUE(Middle->Image2ContextPopup());
    EXPECT_EQ(watcher.Seen, QPoint(300, 200));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Picture);
    // The picture stays shown.
    EXPECT_EQ(Middle->ImagePath, Picture);
    ASSERT_TRUE(Middle->Image2->CurrentImage.has_value());
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 20));
}

TEST_F(Image2ContextPopupTest, DismissingTheMenuCarriesOutNothing)
{
    Show(Picture);
    // A known text is placed first, so that a clipboard left alone can be told from one an entry
    // has written to.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const PopupWatcher watcher;
    EXPECT_TRUE(Middle->Image2ContextPopup());
    EXPECT_TRUE(watcher.Seen);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
    EXPECT_TRUE(QFileInfo::exists(Picture));
}

} // namespace
} // namespace orrelin
