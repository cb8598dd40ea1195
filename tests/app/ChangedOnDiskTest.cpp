// SPDX-License-Identifier: MIT
// The shown file changed by others (rewritten, removed) and renamed by the user.
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "desktop/RenameDialog.h"
#include "platform/Paths.h"
#include "skin/Skin.h"
#include "view/PicturePanel.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace orrelin {
namespace {

// Answers the next rename dialog with a name, as a user types it and presses Enter, and
// notes what it offered; a dialog that stays open (the name refused) is then cancelled.
class RenameAnswerer {
public:
    // Make the answerer before the action that opens the dialog. The tests read the answers as
    // soon as that action returns, so the dialog has to be answered from a timer while the action
    // is still running.
    explicit RenameAnswerer(const QString &name)
    {
        Poll.setInterval(5);
        // The handler writes to this object's fields, so the object must outlive the polling; Poll
        // is a member, and its destruction ends the timer.
        QObject::connect(&Poll, &QTimer::timeout, [this, name] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                auto *dialog = qobject_cast<RenameDialog *>(window);
                // A hidden dialog is passed over and the timer keeps running, so the answer goes
                // to the one the user would see.
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped before any key is sent, so that events handled during the answer cannot
                // start a second one.
                Poll.stop();
                // What the dialog offered has to be read first, since setText replaces both the
                // text and the selection.
                Offered = dialog->NameEdit()->text();
                Selected = dialog->NameEdit()->selectedText();
                dialog->NameEdit()->setText(name);
                QTest::keyClick(dialog->NameEdit(), Qt::Key_Return);
                Problem = dialog->Problem();
                // Still visible after Enter means the name was refused. Rejecting closes the
                // dialog, so the action that opened it can return to the test.
                if (dialog->isVisible())
                    dialog->reject();
                return;
            }
        });
        Poll.start();
    }
    // Stays empty when no dialog appeared, so comparing it with the expected name also proves that
    // one did.
    QString Offered;
    QString Selected;
    QString Problem;

private:
    QTimer Poll;
};

class ChangedOnDiskTest : public test::GroupTest {
protected:
    void SetUp() override
    {
        // One caption holds the edited mark, name, place, size and zoom, so a single comparison
        // covers them all.
        test::EditSkin(*Middle, [](Skin &skin) {
            skin.Middle.Caption = QStringLiteral("{edited}{name} ({index}/{count}) {width}x{height} {zoom}%");
        });
        Middle->Show();
    }

    // Hides the fixture's two-argument Picture and adds a colour, by which the tests tell the old
    // contents of a file from the new.
    QString Picture(const char *name, QSize size, QColor colour)
    {
        return test::WritePicture(Pictures.filePath(QString::fromLatin1(name)), size, colour);
    }

    // Writes a new picture beside path and renames it over, as most editors save.
    void Rewrite(const QString &path, QSize size, QColor colour)
    {
        const QString written = test::WritePicture(path + QStringLiteral(".part.png"), size, colour);
        // On POSIX systems std::rename puts the new file over an existing one in a single step,
        // whereas QFile::rename refuses a name that is taken. A failure here ends only this
        // helper, not the calling test.
        ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()),
                  0);
    }

    // PictureShown is asked first because CurrentImage may hold nothing. The corner pixel can be
    // compared exactly, as PNG keeps colours without loss.
    [[nodiscard]] bool ShowsColour(QColor colour) const
    {
        return QTest::qWaitFor([&] {
            return Middle->Image2->PictureShown() && Middle->Image2->CurrentImage->pixelColor(0, 0) == colour;
        });
    }

    [[nodiscard]] bool CaptionBecomes(const QString &text) const
    {
        return QTest::qWaitFor([&] { return Middle->CaptionText() == text; });
    }

    [[nodiscard]] bool MessageBecomes(const QString &text) const
    {
        return QTest::qWaitFor([&] { return Middle->Image2->PanelMessage() == text; });
    }
};

TEST_F(ChangedOnDiskTest, ARewrittenPictureShowsAnewInTheViewItHad)
{
    // The pan is measured at the picture's own scale: with twice the pixels at the same zoom, the
    // pan (30, 20) must become (60, 40) to keep the same spot in view.
    const struct {
        const char *Case;
        QSize Size;
        QPointF Pan;
    } cases[] = {
        {"the same size: the same zoom and pan", {200, 100}, {30, 20}},
        {"twice the size: the same zoom, the pan at the same place", {400, 200}, {60, 40}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        const QString path = Picture("a.png", {200, 100}, Qt::red);
        test::Open(*Middle, path);
        ASSERT_TRUE(ShowsColour(Qt::red));
        // Zoom and pan are set to values that a freshly opened picture would not have, so a reload
        // that reset the view would show up below.
        Middle->Image2->Zoom = 4;
        Middle->Image2->PanX = 30;
        Middle->Image2->PanY = 20;
        const QRect bounds = Middle->geometry();

        Rewrite(path, c.Size, Qt::blue);
        ASSERT_TRUE(ShowsColour(Qt::blue));
        EXPECT_EQ(Middle->Image2->CurrentImage->size(), c.Size);
        EXPECT_EQ(Middle->Image2->Zoom, 4);
        EXPECT_EQ(QPointF(Middle->Image2->PanX, Middle->Image2->PanY), c.Pan);
        // Only a picture of unchanged size requires the window to keep its bounds; the doubled one
        // may resize it.
        if (c.Size == QSize(200, 100)) {
            EXPECT_EQ(Middle->geometry(), bounds) << "the window stays as it was";
        }
        EXPECT_EQ(Middle->ImagePath, path);
        EXPECT_TRUE(CaptionBecomes(
            QStringLiteral("a.png (1/1) %1x%2 400%").arg(c.Size.width()).arg(c.Size.height())));
        // The next round writes a.png again, so the file is removed and the zoom put back to 1 to
        // start that round afresh.
        ASSERT_TRUE(QFile::remove(path));
        Middle->Image2->Zoom = 1;
    }
}

TEST_F(ChangedOnDiskTest, APictureSeenAtItsOwnPixelsIsSeenSoAtItsNewSize)
{
    const QString path = Picture("a.png", {1600, 800}, Qt::red);
    test::Open(*Middle, path);
    Middle->RunViewerCommand(QStringLiteral("zoom100"));
    ASSERT_TRUE(CaptionBecomes(QStringLiteral("a.png (1/1) 1600x800 100%")));
    // Both sides double. Keeping the picture's extent on the screen would turn 100% into 50%, so
    // the caption tells the two behaviours apart.
    Rewrite(path, {3200, 1600}, Qt::blue);
    ASSERT_TRUE(ShowsColour(Qt::blue));
    EXPECT_TRUE(CaptionBecomes(QStringLiteral("a.png (1/1) 3200x1600 100%")));
}

TEST_F(ChangedOnDiskTest, AnEditedPictureStaysAndTheChangeIsSaid)
{
    const QString path = Picture("a.png", {200, 100}, Qt::red);
    test::Open(*Middle, path);
    // The quarter turn makes 200x100 into 100x200 and marks the picture edited. The size and the
    // red pixel checked below then prove that the blue file was not loaded over the edit.
    Middle->RunViewerCommand(QStringLiteral("rotate90right"));
    Rewrite(path, {200, 100}, Qt::blue);
    EXPECT_TRUE(MessageBecomes(QStringLiteral("a.png changed on disk; your edited picture stays shown")));
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(100, 200));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(Middle->Edited);
}

TEST_F(ChangedOnDiskTest, ADeletedPictureIsSaidAndTheNextStepGoesOnFromItsPlace)
{
    Picture("a.png", {200, 100}, Qt::red);
    const QString b = Picture("b.png", {200, 100}, Qt::green);
    Picture("c.png", {200, 100}, Qt::blue);
    test::Open(*Middle, b);
    // The picture stays in memory after its file has gone, so the green pixel is still there to
    // check. The step then goes to c.png, the neighbour after the place b.png had.
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_TRUE(MessageBecomes(QStringLiteral("b.png was deleted or moved away")));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(0, 0), QColor(Qt::green));
    Middle->RunViewerCommand(QStringLiteral("next"));
    EXPECT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, Pictures.filePath(QStringLiteral("c.png")));
}

TEST_F(ChangedOnDiskTest, RenamingTheShownFileCarriesTheCaptionTitleAndStepping)
{
    const QString a = Picture("a.png", {200, 100}, Qt::red);
    const QString b = Picture("b.png", {200, 100}, Qt::green);
    Picture("c.png", {200, 100}, Qt::blue);
    // A name that sorts last, so the rename must move the place from 2/3 to 3/3 and not just
    // change the name.
    const QString z = Pictures.filePath(QStringLiteral("z.png"));
    test::Open(*Middle, b);
    ASSERT_TRUE(CaptionBecomes(QStringLiteral("b.png (2/3) 200x100 100%")));
    {
        const RenameAnswerer answer(QStringLiteral("z.png"));
        QTest::keyClick(Middle->Image2, Qt::Key_F2);
        EXPECT_EQ(answer.Offered, u"b.png");
        // Only the part before the extension is selected, so typing a new name over it leaves
        // ".png" alone.
        EXPECT_EQ(answer.Selected, u"b");
        EXPECT_TRUE(answer.Problem.isEmpty());
    }
    EXPECT_EQ(Middle->ImagePath, z);
    EXPECT_EQ(KindOf(z), PathKind::File);
    EXPECT_EQ(KindOf(b), PathKind::Missing);
    EXPECT_EQ(Middle->window()->windowTitle(), QStringLiteral("z.png \u2014 Orrelin"));
    EXPECT_TRUE(CaptionBecomes(QStringLiteral("z.png (3/3) 200x100 100%")));
    EXPECT_EQ(Middle->Image2->PanelMessage(), u"b.png renamed to z.png");
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(0, 0), QColor(Qt::green)) << "the same picture";

    // From the file's menu, to a name that is taken: said, and nothing renamed.
    {
        // Two helpers work in turn: the watcher picks the entry from the menu, then the answerer
        // fills in the dialog which that entry opens. Both must exist before Image2ContextPopup is
        // called.
        const test::PopupWatcher menu(QStringLiteral("Rename\u2026"));
        const RenameAnswerer answer(QStringLiteral("a.png"));
        ASSERT_TRUE(Middle->Image2ContextPopup());
        EXPECT_EQ(answer.Offered, u"z.png");
        EXPECT_EQ(answer.Problem, u"A file named a.png is already in this folder; nothing was renamed.");
    }
    EXPECT_EQ(Middle->ImagePath, z);
    EXPECT_EQ(KindOf(a), PathKind::File);

    // The folder now holds a.png, c.png and z.png. From z.png, the third, next wraps to a.png; had
    // the old place of b.png been kept, it would have gone to c.png.
    Middle->RunViewerCommand(QStringLiteral("next"));
    EXPECT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, a) << "from the new name's place, the last";
    Middle->RunViewerCommand(QStringLiteral("prev"));
    EXPECT_TRUE(test::WaitForPicture(*Middle));
    EXPECT_EQ(Middle->ImagePath, z);
}

} // namespace
} // namespace orrelin
