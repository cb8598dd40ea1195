// SPDX-License-Identifier: MIT
#include "SkinFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "skin/Skin.h"
#include "toolbar/ToolbarPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::MarkAt;

// Loads skins through the main window and checks where the values and pictures end up. Tests write
// files into the temporary program folder first, then call Folder.Start(), which returns a window
// that has already read its skin. A later change of skin takes two steps: assign SkinDir, then
// call LoadSkin. Files written after Start() therefore count only from the next LoadSkin. The
// checks look at the skin value held by the window and at the child windows that took their share
// of it.
class SkinLoadingTest : public ::testing::Test {
protected:
    // Declared before Skin because members are initialised in declaration order and Skin's
    // initialiser calls Folder.File.
    test::ProgramFolder Folder;
    test::ScreenSizeScope Screen{QSize(1280, 1024)};
    test::SkinWriter Skin{Folder.File(QStringLiteral("Skins/Default"))};
};

TEST_F(SkinLoadingTest, HandsEveryValueToTheWindowThatUsesIt)
{
    // Inside a section the active and inactive sizes differ, so a value read from its neighbour's
    // key shows up below. AlphaInActive is deliberately larger than a byte.
    Skin.Values("[left]\nWidth=5\nInActiveWidth=4\nResizeBorder1=1\nResizeBorder2=5\n"
                "[top]\nHeight=20\nInActiveHeight=19\nRolledUpHeight=12\nRolledUpInActiveHeight=11\n"
                "[right]\nWidth=6\nInActiveWidth=3\nResizeBorder1=2\nResizeBorder2=6\n"
                "ResizeBorder3=22\nResizeBorder4=1\n"
                "[bottom]\nHeight=7\nInActiveHeight=2\nResizeBorder1=3\nResizeBorder2=7\n"
                "[bg]\nColorR=10\nColorG=20\nColorB=30\n"
                "[Caption]\nText=Night\nAlphaActive=128\nAlphaInActive=300\nFontSize=11\n")
        .Marked(QStringLiteral("bg.bmp"), QSize(16, 44), 9);
    // Start() reads the skin while it sets up the window, so the description and bg.bmp have to be
    // on disk by now.
    const auto middle = Folder.Start();

    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.LeftWidth, 5);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.LeftInActiveWidth, 4);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.TopHeight, 20);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.TopInActiveHeight, 19);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.TopRolledUpHeight, 12);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.TopRolledUpInActiveHeight, 11);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.RightWidth, 6);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.RightInActiveWidth, 3);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.BottomHeight, 7);
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.BottomInActiveHeight, 2);
    EXPECT_EQ(middle->SkinInUse()->Middle.BackgroundColor[0], 10);
    EXPECT_EQ(middle->SkinInUse()->Middle.BackgroundColor[1], 20);
    EXPECT_EQ(middle->SkinInUse()->Middle.BackgroundColor[2], 30);
    // The same three numbers checked just above must also have reached the window's palette.
    EXPECT_EQ(middle->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(middle->SkinInUse()->Middle.AlphaActive, 128);
    // Nothing is clamped or masked on reading: 300 stays 300 here, although its low 8 bits are 300
    // - 256 = 44.
    EXPECT_EQ(middle->SkinInUse()->Middle.AlphaInActive, 300)
        << "kept as read; the title bar takes the low 8 bits";
    EXPECT_EQ(middle->CaptionText(), u"Night");
    EXPECT_EQ(middle->SkinInUse()->Background.Picture.size(), QSize(16, 44));
    // The mark repeats the pixel's own position next to the marker 9, so a shifted, flipped or
    // exchanged picture would fail, not just a missing one.
    EXPECT_EQ(MarkAt(middle->SkinInUse()->Background.Picture, 3, 40), (test::Mark{3, 40, 9, 255}));

    EXPECT_EQ(middle->frmTop->TitleBarValues().FontSize, 11);
    EXPECT_EQ(middle->frmLeft->ResizeBorder1, 1);
    EXPECT_EQ(middle->frmLeft->ResizeBorder2, 5);
    EXPECT_EQ(middle->frmRight->ResizeBorder1, 2);
    EXPECT_EQ(middle->frmRight->ResizeBorder2, 6);
    EXPECT_EQ(middle->frmRight->ResizeBorder3, 22);
    EXPECT_EQ(middle->frmRight->ResizeBorder4, 1);
    EXPECT_EQ(middle->frmBottom->ResizeBorder1, 3);
    EXPECT_EQ(middle->frmBottom->ResizeBorder2, 7);

    // The loaded sizes take effect at the next placement.
    middle->PlaceWindowGroup(100, 200, 300, 150);
    // The top window sits above the middle one and covers both side frames: x = 100 - 5, y = 200 -
    // 20, width = 5 + 300 + 6 = 311. These are the active sizes, not the inactive 4, 3 and 19.
    EXPECT_EQ(middle->frmTop->BoundsRect(), QRect(95, 180, 311, 20));
    // The bottom window is as wide as the middle one alone and starts at its lower edge, 200 + 150
    // = 350.
    EXPECT_EQ(middle->frmBottom->BoundsRect(), QRect(100, 350, 300, 7));
}

TEST_F(SkinLoadingTest, ColourComponentsCountByTheirLowEightBits)
{
    Skin.Values("[bg]\nColorR=511\nColorG=256\nColorB=-1\n");
    const auto middle = Folder.Start();
    // The skin value keeps the number as written; the reduction happens when the colour is made.
    EXPECT_EQ(middle->SkinInUse()->Middle.BackgroundColor[0], 511);
    // 511 is 255 + 256 and leaves 255, 256 leaves 0, and -1 has all its low bits set and leaves
    // 255.
    EXPECT_EQ(middle->WindowColor(), QColor(255, 0, 255));
}

TEST_F(SkinLoadingTest, AnEmptyFolderLoadsTheDefaults)
{
    // Nothing has been written through Skin, so what follows is the result of reading a skin
    // without a description or pictures.
    const auto middle = Folder.Start();
    EXPECT_EQ(middle->CurrentFrames().Left + middle->CurrentFrames().Right + middle->CurrentFrames().Top +
                  middle->CurrentFrames().Bottom,
              0);
    EXPECT_EQ(middle->WindowColor(), QColor(255, 255, 255));
    EXPECT_EQ(middle->SkinInUse()->Middle.AlphaActive, 255);
    EXPECT_EQ(middle->SkinInUse()->Middle.AlphaInActive, 255);
    EXPECT_EQ(middle->CaptionText(), u"Orrelin");
    EXPECT_TRUE(middle->SkinInUse()->Background.Picture.isNull());
    // The title bar numbers its buttons from 1, while CaptionButtons in the skin value is indexed
    // from 0.
    for (int n = 1; n <= 4; ++n) {
        // Held, and empty: a file that could not be read still replaces the previous picture.
        ASSERT_TRUE(middle->frmTop->ButtonImage(n).has_value());
        // The assertion above also protects this line, which dereferences the optional. The two
        // checks tell "nothing was loaded yet" apart from "an empty picture was loaded".
        EXPECT_TRUE(middle->frmTop->ButtonImage(n)->isNull());
    }
    for (const auto &button : middle->SkinInUse()->CaptionButtons) {
        for (const auto *image : {&button.Active, &button.MouseOver, &button.InActive})
            EXPECT_TRUE(image->Picture.isNull());
    }
}

TEST_F(SkinLoadingTest, FindsTheFolderAndItsFilesWithoutRegardToCase)
{
    // The setting differs from the folder on disk in case and uses a backslash, so finding
    // Skins/Default takes both conversions. It must be written before Start().
    test::WriteFile(Folder.SettingsPath(), "[Skin]\nDir=skins\\DEFAULT\n");
    Skin.Values("[left]\nWidth=9\n")
        .Marked(QStringLiteral("BG.BMP"), QSize(4, 4), 1)
        .Marked(QStringLiteral("Inactive_Close.PNG"), QSize(5, 5), 11)
        .Marked(QStringLiteral("active_close.png"), QSize(5, 5), 12)
        .Marked(QStringLiteral("MouseOver_Close.png"), QSize(5, 5), 13)
        .Marked(QStringLiteral("inactive_min.png"), QSize(5, 5), 21)
        .Marked(QStringLiteral("ACTIVE_MIN.png"), QSize(5, 5), 22)
        .Marked(QStringLiteral("mouseover_min.png"), QSize(5, 5), 23)
        .Marked(QStringLiteral("inactive_Max.png"), QSize(5, 5), 31)
        .Marked(QStringLiteral("active_max.png"), QSize(5, 5), 32)
        .Marked(QStringLiteral("mouseover_Max.png"), QSize(5, 5), 33)
        .Marked(QStringLiteral("inactive_roll.png"), QSize(5, 5), 41)
        .Marked(QStringLiteral("active_Roll.png"), QSize(5, 5), 42)
        .Marked(QStringLiteral("MOUSEOVER_ROLL.PNG"), QSize(5, 5), 43);
    const auto middle = Folder.Start();
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.LeftWidth, 9);
    EXPECT_FALSE(middle->SkinInUse()->Background.Picture.isNull());
    // The markers encode the place: the tens digit is the button (close, min, max, roll), the
    // units digit the state (1 inactive, 2 active, 3 mouse over). For b = 3 the base is 40, so the
    // roll button expects 41, 42 and 43.
    for (int b = 0; b < 4; ++b) {
        const auto &button = middle->SkinInUse()->CaptionButtons[std::size_t(b)];
        const int base = 10 * (b + 1);
        EXPECT_EQ(MarkAt(button.InActive.Picture, 0, 0).Marker, base + 1) << b;
        EXPECT_EQ(MarkAt(button.Active.Picture, 0, 0).Marker, base + 2) << b;
        EXPECT_EQ(MarkAt(button.MouseOver.Picture, 0, 0).Marker, base + 3) << b;
    }
}

TEST_F(SkinLoadingTest, ReloadingReplacesTheSkinButLeavesTheTitleBarOpacity)
{
    // The opacity 128 and the close picture exist in this first skin but not in the second, so
    // anything left over after the reload can be recognised.
    Skin.Values("[left]\nWidth=9\n[Caption]\nAlphaActive=128\n")
        .Marked(QStringLiteral("active_close.png"), QSize(5, 5), 1);
    const auto middle = Folder.Start();
    // Fills the optional so that finding it without a value later proves LoadSkin dropped it.
    middle->Toolbar->ToolbarBackground = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    // 77 matches neither the first skin's 128 nor the default 255, so it survives only if loading
    // leaves the opacity alone.
    middle->frmTop->CaptionAlpha = 77;

    test::SkinWriter(Folder.File(QStringLiteral("Skins/Plain"))).Values("[left]\nWidth=2\n");
    middle->SkinDir = QStringLiteral("Skins\\Plain");
    // LoadSkin takes the folder from SkinDir, hence the assignment first. The backslash form has
    // to work here as well.
    middle->LoadSkin();
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.LeftWidth, 2);
    // The value goes back to the default instead of keeping 128 from the skin before.
    EXPECT_EQ(middle->SkinInUse()->Middle.AlphaActive, 255);
    EXPECT_FALSE(middle->Toolbar->ToolbarBackground.has_value()) << "rebuilt from the new background";
    EXPECT_TRUE(middle->frmTop->ButtonImage(1)->isNull());
    EXPECT_EQ(middle->frmTop->CaptionAlpha, 77) << "the opacity follows the next change of activation";

    middle->SkinDir = QStringLiteral("Skins/Gone");
    middle->LoadSkin();
    // The width falls to 0 rather than staying at 2, so a failed lookup does not keep the old
    // skin.
    EXPECT_EQ(middle->SkinInUse()->Middle.Frames.LeftWidth, 0) << "a missing folder is an empty skin";
}

TEST_F(SkinLoadingTest, RepaintsThePicturePanelOnlyWhileNoPictureWasOpened)
{
    const auto middle = Folder.Start();
    middle->Show();
    test::PaintCounter counter;
    middle->Image2->installEventFilter(&counter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return middle->Image2->isVisible(); }));
    // Lets the paints caused by showing the window arrive before the counter is reset; a late one
    // would otherwise pass for a repaint by LoadSkin.
    QCoreApplication::processEvents();

    counter.Paints = 0;
    middle->LoadSkin();
    // A repaint is delivered through the event loop, not inside LoadSkin, so the test has to wait
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.Paints > 0; }));

    // From here on a picture counts as opened, which is the condition that must suppress the
    // repaint.
    middle->Image2->CurrentImage = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    QCoreApplication::processEvents();
    counter.Paints = 0;
    middle->LoadSkin();
    // There is no event to wait for when nothing should happen. Two rounds also deliver a paint
    // that was posted while the first round was running.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.Paints, 0);
}

} // namespace
} // namespace orrelin
