// SPDX-License-Identifier: MIT
// Runs with QT_SCALE_FACTOR=2: every window has two device pixels per point.
#include "ButtonSetFixture.h"
#include "SkinFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "skin/Skin.h"
#include "toolbar/ToolbarPanel.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace orrelin {
namespace {

using test::Mark;
using test::MarkAt;

// The 1x pictures' markers; a double-density variant is marked DoubleMark higher.
constexpr int DoubleMark = 100;
// These numbers follow from the order in which WriteSkin writes: twelve strips take 1 to 12, ten
// borders 13 to 22, and the first caption button's active picture 23. Adding or moving a name in
// its loops shifts the numbers after it.
constexpr int LeftTop = 1, RightTop = 3, LeftMiddle = 13, LeftBottom = 14, RightMiddle = 15, RightBottom = 16,
              Bottom = 17, ActiveClose = 23;

// A skin with a marked picture for every image of every look, numbered from 1 in the order
// strips, borders, caption buttons; each with a variant of twice its size where double says so.
void WriteSkin(test::SkinWriter &skin, const std::function<bool(const QString &)> &doubled)
{
    // No caption: its outline would cover the corner's pixels.
    skin.Values("[left]\nWidth=6\nInActiveWidth=6\n[right]\nWidth=6\nInActiveWidth=6\n"
                "[top]\nHeight=24\nInActiveHeight=24\nRolledUpHeight=24\nRolledUpInActiveHeight=24\n"
                "[bottom]\nHeight=6\nInActiveHeight=6\n[Caption]\nFontSize=0\n"
                "[Buttons]\nCloseAlign=2\nCloseX=-20\nCloseY=2\nMinAlign=2\nMinX=-40\nMinY=2\n"
                "MaxAlign=2\nMaxX=-60\nMaxY=2\nRollAlign=2\nRollX=-80\nRollY=2\n");
    int marker = 1;
    // Writes one picture under the current number and, where doubled agrees, its variant at twice
    // the size. A 10 by 24 strip numbered 3 gets a 20 by 48 variant numbered 103.
    const auto write = [&](const QString &name, QSize size) {
        skin.Marked(name, size, marker);
        if (doubled(name))
            skin.Marked(DoubleDensityName(name), size * 2, marker + DoubleMark);
        // The number advances whether or not a variant was written, so the constants above hold
        // for every choice of doubled.
        ++marker;
    };
    for (const char *prefix : {"", "inactive_", "rolled_", "rolled_inactive_"}) {
        for (const char *name : {"left_top.png", "top.png", "right_top.png"})
            write(QString::fromLatin1(prefix) + QString::fromLatin1(name), QSize(10, 24));
    }
    // Borders are 6 by 8 and their variants 12 by 16, so a left edge taller than that repeats its
    // tile every 16 device rows.
    for (const char *prefix : {"", "inactive_"}) {
        for (const char *name :
             {"left_middle.png", "left_bottom.png", "right_middle.png", "right_bottom.png", "bottom.png"})
            write(QString::fromLatin1(prefix) + QString::fromLatin1(name), QSize(6, 8));
    }
    // ActiveClose is 23 as long as the close button is the first entry here and its active picture
    // the first name.
    for (const auto &files : CaptionButtonFileNames) {
        for (const char16_t *name : {files.Active, files.MouseOver, files.InActive})
            write(QString::fromUtf16(name), QSize(12, 12));
    }
}

class DenseScreenTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a wrong scale gives this one
    // message and not a series of wrong pixels.
    void SetUp() override { ASSERT_EQ(qApp->devicePixelRatio(), 2) << "run with QT_SCALE_FACTOR=2"; }

    // Draws the four frames straight at fixed sizes, without placing the group. Middle must have
    // been started. The title bar is 300 wide because it spans the 288 of the bottom and the 6 of
    // each side.
    void RenderFrames() const
    {
        Middle->frmTop->RenderFrame(300, 24);
        Middle->frmLeft->RenderFrame(6, 200);
        Middle->frmRight->RenderFrame(6, 200);
        Middle->frmBottom->RenderFrame(288, 6);
    }

    // The order matters: the Frame column in the first test's table is an index into this list.
    std::vector<const FrameWindow *> Frames() const
    {
        return {Middle->frmTop, Middle->frmLeft, Middle->frmRight, Middle->frmBottom};
    }

    // Declared first because Skin's initialiser asks it for a path. Members are destroyed in
    // reverse order, so Middle goes before the folder and the screen size it was started with.
    test::ProgramFolder Folder;
    test::ScreenSizeScope Screen{QSize(1280, 1024)};
    test::SkinWriter Skin{Folder.File(QStringLiteral("Skins/Default"))};
    // Null until a test has written its skin and called Start. RenderFrames and Frames dereference
    // it without checking.
    std::unique_ptr<TfrmMiddle> Middle;
};

TEST_F(DenseScreenTest, TheFramesArePaintedFromTheDoubleDensityImagesPixelForPixel)
{
    WriteSkin(Skin, [](const QString &) { return true; });
    Middle = Folder.Start();
    RenderFrames();

    // Device pixels of each frame's dense picture, and what drew them: the variant's own column
    // and row, never a 1x pixel doubled.
    const struct {
        const char *Where;
        int Frame;
        // For instance, the bar is 600 device pixels wide and its right corner takes the last 20,
        // from 580, so column 599 shows the corner's column 19. The close button stands at 300 -
        // 20 = 280 points, which is device column 560, so 563 shows its column 3.
        QPoint At;
        Mark Expected;
    } cases[] = {
        {"title bar's left corner", 0, {1, 1}, {1, 1, LeftTop + DoubleMark, 255}},
        {"title bar's right corner", 0, {599, 47}, {19, 47, RightTop + DoubleMark, 255}},
        {"close button at 280,2", 0, {563, 6}, {3, 2, ActiveClose + DoubleMark, 255}},
        {"left edge", 1, {3, 5}, {3, 5, LeftMiddle + DoubleMark, 255}},
        {"left edge, second tile", 1, {3, 21}, {3, 5, LeftMiddle + DoubleMark, 255}},
        {"lower left corner", 1, {11, 399}, {11, 15, LeftBottom + DoubleMark, 255}},
        {"right edge", 2, {3, 5}, {3, 5, RightMiddle + DoubleMark, 255}},
        {"lower right corner", 2, {11, 399}, {11, 15, RightBottom + DoubleMark, 255}},
        {"bottom", 3, {0, 11}, {0, 11, Bottom + DoubleMark, 255}},
    };
    for (const auto &c : cases) {
        // The list is a temporary, but the reference is to the window it points at, which Middle
        // keeps alive.
        const FrameWindow &frame = *Frames()[std::size_t(c.Frame)];
        const QImage &dense = frame.DensePicture();
        // Fatal, because the checks below would read pixels from a null picture.
        ASSERT_FALSE(dense.isNull()) << c.Where;
        EXPECT_EQ(dense.devicePixelRatio(), 2) << c.Where;
        EXPECT_EQ(dense.size(), frame.LayeredPicture().size() * 2) << c.Where;
        EXPECT_EQ(MarkAt(dense, c.At.x(), c.At.y()), c.Expected) << c.Where;
    }
    // The 1x picture, which gives the window its shape, stays as it was.
    EXPECT_EQ(MarkAt(Middle->frmTop->LayeredPicture(), 0, 0), (Mark{0, 0, LeftTop, 255}));
    EXPECT_EQ(Middle->frmTop->LayeredPicture().devicePixelRatio(), 1);
}

// With no variant in the skin a frame keeps no dense picture at all, and reports a ratio of 1
// although the screen has two device pixels per point.
TEST_F(DenseScreenTest, WithoutDoubleDensityImagesThe1xPictureIsPaintedAsBefore)
{
    WriteSkin(Skin, [](const QString &) { return false; });
    Middle = Folder.Start();
    RenderFrames();
    for (const FrameWindow *frame : Frames()) {
        EXPECT_TRUE(frame->DensePicture().isNull());
        EXPECT_EQ(frame->DenseRatio(), 1);
        EXPECT_FALSE(frame->LayeredPicture().isNull());
    }
    EXPECT_EQ(MarkAt(Middle->frmTop->LayeredPicture(), 0, 0), (Mark{0, 0, LeftTop, 255}));
}

// Mixes three kinds of image in one strip: a variant of an unexpected size, a proper variant, and
// none. The right corner starts at point 290, so device columns 580 and 581 both show its column
// 0, and device rows 40 and 41 both show its row 20.
TEST_F(DenseScreenTest, AnImageWithoutAVariantIsDoubledAndAVariantOfAnotherSizeTakesItsTwinsRoom)
{
    // left_top's variant is three times its size; right_top has none.
    WriteSkin(Skin, [](const QString &name) { return name != u"right_top.png" && name != u"left_top.png"; });
    // Written separately because WriteSkin can make only variants of exactly twice the size. The
    // number is the one it would have used.
    Skin.Marked(QStringLiteral("left_top@2x.png"), QSize(30, 72), LeftTop + DoubleMark);
    Middle = Folder.Start();
    RenderFrames();
    const QImage &dense = Middle->frmTop->DensePicture();
    ASSERT_FALSE(dense.isNull());

    // The corner ends where its 1x twin does, and the strip begins right after it.
    EXPECT_EQ(MarkAt(dense, 19, 10).Marker, LeftTop + DoubleMark);
    // The 1x corner is 10 wide, so it ends after device column 19. The next number, LeftTop + 1,
    // belongs to top.png.
    EXPECT_EQ(MarkAt(dense, 20, 10).Marker, LeftTop + 1 + DoubleMark);
    // Two device pixels for each of the 1x picture's.
    for (const QPoint device : {QPoint(580, 40), QPoint(581, 40), QPoint(580, 41), QPoint(581, 41)})
        EXPECT_EQ(MarkAt(dense, device.x(), device.y()), (Mark{0, 20, RightTop, 255}))
            << device.x() << device.y();
}

TEST_F(DenseScreenTest, TheToolbarIsComposedFromTheDoubleDensityBackgroundAndButtons)
{
    // The frames get no variants here, so whatever is dense on the toolbar comes from its own
    // background and button.
    WriteSkin(Skin, [](const QString &) { return false; });
    QImage background(8, 44, QImage::Format_RGB32);
    background.fill(QColor(30, 30, 30));
    Skin.Picture(QStringLiteral("bg.bmp"), background);
    // Twice the 8 by 44 background, and marked, while the 1x one is plain grey. A mark in the
    // result therefore proves which of the two was used.
    Skin.Marked(QStringLiteral("bg@2x.bmp"), QSize(16, 88), 90);
    const QString set = test::WriteButtonSet(Folder.File(QStringLiteral("Buttons/Default")),
                                             "[Main]\nNumOfButtons=1\nToolbarHeight=44\n" +
                                                 test::ButtonSection(0, QStringLiteral("zoomin"), 40, 6),
                                             {QStringLiteral("zoomin")});
    ASSERT_TRUE(test::MarkedPicture(QSize(64, 64), 91).save(set + QStringLiteral("/zoomin_normal@2x.png")));
    Middle = Folder.Start();
    Middle->Show();
    Middle->PlaceWindowGroup(0, 0, 200, 100);

    const QImage shown = Middle->Toolbar->grab().toImage();
    // The toolbar is 200 by 44 points, and grab renders at the window's density of two.
    ASSERT_EQ(shown.size(), QSize(400, 88));
    EXPECT_EQ(MarkAt(shown, 5, 3), (Mark{0, 3, 90, 255})) << "the background's own rows";
    // The button's section puts it at 40,6 in points, so its picture begins at device pixel 80,12.
    EXPECT_EQ(MarkAt(shown, 80 + 5, 12 + 7), (Mark{5, 7, 91, 255})) << "the button's own pixels";
}

TEST_F(DenseScreenTest, AToolbarWithoutVariantsShowsThe1xCanvas)
{
    WriteSkin(Skin, [](const QString &) { return false; });
    test::WriteButtonSet(Folder.File(QStringLiteral("Buttons/Default")),
                         "[Main]\nNumOfButtons=1\nToolbarHeight=44\n" +
                             test::ButtonSection(0, QStringLiteral("zoomin"), 40, 6),
                         {QStringLiteral("zoomin")});
    Middle = Folder.Start();
    Middle->Show();
    Middle->PlaceWindowGroup(0, 0, 200, 100);
    // Tells that no dense canvas was composed. The grab below is still 400 by 88, since its size
    // follows the window and not the canvas.
    EXPECT_EQ(Middle->Toolbar->DenseRatio(), 1);
    const QImage shown = Middle->Toolbar->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(400, 88));
    // The button's transparent left column, doubled; its red beside it.
    EXPECT_NE(shown.pixel(81, 20), qRgb(255, 0, 0));
    // Point column 40 covers device columns 80 and 81, and 82 is the first of point column 41.
    // Each canvas pixel must fill exactly two columns for both checks to hold.
    EXPECT_EQ(shown.pixel(82, 20), qRgb(255, 0, 0));
}

} // namespace
} // namespace orrelin
