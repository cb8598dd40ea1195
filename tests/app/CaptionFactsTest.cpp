// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmTop.h"
#include "skin/Skin.h"
#include "view/PicturePanel.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Checks that the fields of the skin's caption template are filled from the shown picture, and
// filled again when the picture, its place, its zoom or its edits change. Each test sets a
// template through UseCaption, drives the viewer with commands, mouse calls or file changes, and
// compares CaptionText. CaptionBecomes polls where the text may settle later; a direct comparison
// demands the text at once.
class CaptionFactsTest : public test::GroupTest {
protected:
    void UseCaption(const char *text)
    {
        test::EditSkin(*Middle, [text](Skin &skin) {
            skin.Middle.Caption = QString::fromUtf8(text);
            skin.TitleBar.FontName = QStringLiteral("DejaVu Sans");
            skin.TitleBar.FontSize = 12;
            skin.Middle.Frames = {5, 5, 20, 20, 20, 20, 5, 5, 5, 5};
        });
    }

    // Whether the caption the title bar draws becomes expected within a few seconds.
    testing::AssertionResult CaptionBecomes(const char *expected)
    {
        const QString text = QString::fromUtf8(expected);
        // qWaitFor runs the event loop between tries, so the folder listing and file notices the
        // caption depends on can arrive while the test waits.
        if (QTest::qWaitFor([&] { return Middle->CaptionText() == text; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the caption is \"" << Middle->CaptionText().toStdString()
                                           << "\", not \"" << expected << '"';
    }
};

TEST_F(CaptionFactsTest, TheCaptionFollowsThePictureItsPlaceZoomAndEdits)
{
    UseCaption("{edited}{name} ({index}/{count}) {width}x{height} {zoom}%");
    Picture("a.png", QSize(200, 100));
    const QString b = Picture("b.png", QSize(300, 200));
    Picture("c.png", QSize(100, 100));
    Middle->Show();
    test::Open(*Middle, b);
    // The folder is listed after the first paint, as for stepping.
    EXPECT_TRUE(CaptionBecomes("b.png (2/3) 300x200 100%"));

    const QImage before = Middle->frmTop->LayeredPicture();
    ASSERT_FALSE(before.isNull());
    // Each row starts from the state the row before left. The square c.png keeps 100x100 when
    // turned, so only the edited mark shows the turn. Stepping next from 3 wraps to 1, and prev
    // from 1 wraps back to 3, where c.png has lost its mark.
    const struct {
        const char *Action;
        const char *Caption;
    } steps[] = {
        {"next", "c.png (3/3) 100x100 100%"},
        {"zoomin", "c.png (3/3) 100x100 200%"},
        {"rotate90right", "\u2022c.png (3/3) 100x100 200%"},
        {"zoomactual", "\u2022c.png (3/3) 100x100 100%"},
        {"next", "a.png (1/3) 200x100 100%"},
        {"mirrorx", "\u2022a.png (1/3) 200x100 100%"},
        {"prev", "c.png (3/3) 100x100 100%"},
    };
    for (const auto &step : steps) {
        Middle->RunViewerCommand(QString::fromLatin1(step.Action));
        EXPECT_TRUE(CaptionBecomes(step.Caption)) << step.Action;
    }
    EXPECT_NE(Middle->frmTop->LayeredPicture(), before) << "the title bar is drawn anew";

    // Pictures added to the folder or removed count at once, without a step.
    Picture("d.png", QSize(50, 50));
    EXPECT_TRUE(CaptionBecomes("c.png (3/4) 100x100 100%"));
    // a.png sorts before c.png, so its removal lowers both numbers, from 3/4 to 2/3. Adding d.png,
    // which sorts after, raised only the count.
    ASSERT_TRUE(QFile::remove(Pictures.filePath(QStringLiteral("a.png"))));
    EXPECT_TRUE(CaptionBecomes("c.png (2/3) 100x100 100%"));
}

TEST_F(CaptionFactsTest, ACropMarksThePictureEditedAndTakesItsNewSize)
{
    UseCaption("{edited}{width}x{height}");
    Middle->Show();
    test::Open(*Middle, Picture("a.png", QSize(400, 300)));
    EXPECT_TRUE(CaptionBecomes("400x300"));
    // With MoveMode off the drag marks out a crop. From (10, 10) to (110, 60) it spans 100 by 50,
    // the size the caption then gives.
    Middle->Image2->MoveMode = false;
    Middle->Image2->Image2MouseDown(Qt::LeftButton, {}, 10, 10);
    Middle->Image2->Image2MouseMove({}, 110, 60);
    Middle->Image2->Image2MouseUp(Qt::LeftButton, {}, 110, 60);
    EXPECT_TRUE(CaptionBecomes("\u2022100x50"));
}

TEST_F(CaptionFactsTest, PicturesGivenTogetherAreCountedAmongThemselves)
{
    Picture("a.png", QSize(20, 20));
    const QString b = Picture("b.png", QSize(20, 20));
    const QString c = Picture("c.png", QSize(20, 20));
    // This replaces the window the fixture made, so UseCaption has to come after it. The order
    // given counts, not the names: c.png is 1 of 2, and a.png in the same folder is left out.
    Middle = Folder.Start({c, b});
    UseCaption("{name} {index}/{count}");
    EXPECT_EQ(Middle->CaptionText(), u"c.png 1/2");
    Middle->RunViewerCommand(QStringLiteral("next"));
    EXPECT_TRUE(CaptionBecomes("b.png 2/2"));
}

TEST_F(CaptionFactsTest, WithoutAPictureACaptionWithFieldsNamesTheProgram)
{
    UseCaption("{name} ({index}/{count})");
    EXPECT_EQ(Middle->CaptionText(), u"Orrelin");
    // The outer pairs of braces stand for literal braces and the inner pair is a real field, so
    // the program's name replaces the whole text, "Photos" included.
    UseCaption("Photos {{{zoom}}}");
    EXPECT_EQ(Middle->CaptionText(), u"Orrelin");
    // Doubled braces alone make no field, so the caption needs no picture and shows with single
    // braces.
    UseCaption("Photos {{zoom}}");
    EXPECT_EQ(Middle->CaptionText(), u"Photos {zoom}");
}

} // namespace
} // namespace orrelin
