// SPDX-License-Identifier: MIT
#include "ButtonSetFixture.h"
#include "platform/IniFile.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"
#include "toolbar/ToolbarRules.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace orrelin {
namespace {

using test::ButtonSection;
using test::WriteButtonSet;

// Checks how a button set on disk becomes the buttons of the toolbar, and how a button then
// behaves. The fixture starts a window in an empty program folder; a test writes a set, names it
// with Use and calls LoadButtonSet, which fills Toolbar->ButtonList. Use alone loads nothing.
// Other tests build a TSkinButton directly, but still hand it the window, whose active state
// decides which picture is shown. The last two tests check the rules for sections and background
// without any window.
class ButtonSetTest : public ::testing::Test {
protected:
    QString SetFolder(const QString &name) const { return Folder.File(QStringLiteral("Buttons/") + name); }
    // Uses a backslash where SetFolder uses a slash, so loading also has to convert the separator.
    // The method can be const because it changes the window behind the pointer, not the fixture.
    void Use(const QString &name) const { Middle->ButtonSetDir = QStringLiteral("Buttons\\") + name; }

    test::ProgramFolder Folder;
    // Stays below Folder, whose Start() creates it. Destruction runs in reverse, so the window
    // goes before its folder does.
    std::unique_ptr<TfrmMiddle> Middle = Folder.Start();
};

TEST_F(ButtonSetTest, CountAndHeightFollowTheFile)
{
    // NumOfButtons is an upper limit for section numbers, not the number of buttons to make. "Two"
    // ignores Button-2, "Sparse" declares three and gets the one described, and "Huge" gets two.
    // The rows with 2147483647 would take very long, or exhaust memory, if loading counted up to
    // the limit.
    const struct {
        const char *Name;
        QByteArray Ini;
        size_t Buttons;
        int Height;
    } cases[] = {
        {"NoFile", {}, 0, 53},
        {"NoCount", "[Main]\nToolbarHeight=40\n[Button-0]\nAction=open\n", 0, 40},
        {"Negative", "[Main]\nNumOfButtons=-3\n[Button-0]\nAction=open\n", 0, 53},
        {"Two", "[main]\nnumofbuttons=2\n[Button-0]\n[Button-1]\n[Button-2]\n", 2, 53},
        {"Huge", "[Main]\nNumOfButtons=2147483647\n[Button-0]\n[Button-3]\n", 2, 53},
        {"Sparse", "[Main]\nNumOfButtons=3\n[Button-2]\n", 1, 53},
        {"FarSection", "[Main]\nNumOfButtons=2147483647\n[Button-1]\n[Button-2147483646]\n", 2, 53},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        // For "NoFile" the folder itself is not written, so loading meets a path that does not
        // exist.
        if (!c.Ini.isEmpty())
            WriteButtonSet(SetFolder(name), c.Ini);
        // A set without a height leaves the current one in place, so the 40 from "NoCount" would
        // carry over into the next row without this reset.
        Middle->SetToolbarHeight(53);
        Use(name);
        Middle->LoadButtonSet();
        EXPECT_EQ(Middle->Toolbar->ButtonList.size(), c.Buttons) << c.Name;
        EXPECT_EQ(Middle->ToolbarHeight(), c.Height) << c.Name;
    }
}

TEST_F(ButtonSetTest, HeightStaysWhenTheNextSetHasNone)
{
    WriteButtonSet(SetFolder(QStringLiteral("Tall")), "[Main]\nToolbarHeight=40\n");
    WriteButtonSet(SetFolder(QStringLiteral("Plain")), "[Main]\nNumOfButtons=0\n");
    Use(QStringLiteral("Tall"));
    Middle->LoadButtonSet();
    Use(QStringLiteral("Plain"));
    Middle->LoadButtonSet();
    // Plain has a description but no ToolbarHeight, so the 40 from Tall remains instead of some
    // default.
    EXPECT_EQ(Middle->ToolbarHeight(), 40);
}

TEST_F(ButtonSetTest, ButtonsReadTheirSectionWithDefaults)
{
    // The first button names just an action and shows the defaults; the second gives position and
    // size in full.
    WriteButtonSet(SetFolder(QStringLiteral("S")),
                   "[Main]\nNumOfButtons=2\n[Button-0]\nAction=ZoomIn\n" +
                       ButtonSection(1, QStringLiteral("next"), 40, 6, 20, 24),
                   {QStringLiteral("next")}, QSize(24, 24));
    Use(QStringLiteral("S"));
    Middle->LoadButtonSet();
    ASSERT_EQ(Middle->Toolbar->ButtonList.size(), 2u);
    const TSkinButton &first = *Middle->Toolbar->ButtonList[0];
    EXPECT_EQ(first.Rect(), QRect(0, 0, 32, 32));
    EXPECT_EQ(first.Action, u"ZoomIn") << "the case is kept as written";
    // The section names no picture, so the button is made with an empty one.
    EXPECT_TRUE(first.NormalImage.isNull());
    const TSkinButton &second = *Middle->Toolbar->ButtonList[1];
    EXPECT_EQ(second.Rect(), QRect(40, 6, 20, 24));
    // The picture keeps its own 24 x 24 although the button is 20 wide; neither size is adapted to
    // the other.
    EXPECT_EQ(second.NormalImage.size(), QSize(24, 24));
    EXPECT_EQ(second.SelectedImage.pixelColor(5, 5), QColor(0, 0, 255));
}

TEST_F(ButtonSetTest, ModeButtonsStartSelectedAfterTheMode)
{
    // The two mode actions are spelled in different case, so they must be recognised without
    // regard to it. The third button shows that other actions start unselected.
    WriteButtonSet(SetFolder(QStringLiteral("M")),
                   "[Main]\nNumOfButtons=3\n[Button-0]\nAction=MoveMode\n[Button-1]\nAction=SELECTMODE\n"
                   "[Button-2]\nAction=open\n");
    Use(QStringLiteral("M"));
    for (const bool moveMode : {true, false}) {
        // The mode has to be set before loading, because the buttons take their Selected state
        // from it while they are made.
        Middle->Image2->MoveMode = moveMode;
        Middle->LoadButtonSet();
        EXPECT_EQ(Middle->Toolbar->ButtonList[0]->Selected, moveMode);
        EXPECT_EQ(Middle->Toolbar->ButtonList[1]->Selected, !moveMode);
        EXPECT_FALSE(Middle->Toolbar->ButtonList[2]->Selected);
    }
}

TEST_F(ButtonSetTest, RectStaysWithinTheIntegerRange)
{
    constexpr int max = std::numeric_limits<int>::max();
    // The corners of a QRect are inclusive, so the right edge is X + Width - 1: 6 + 32 - 1 = 37.
    // Where that sum leaves the int range the corner stops at the limit, as with X = max, and at
    // -max - 1, the smallest int, in the last row. Plain int arithmetic would overflow there,
    // which is undefined.
    const struct {
        int X, Y, Width, Height;
        QRect Expected;
    } cases[] = {
        {40, 6, 20, 24, QRect(40, 6, 20, 24)},
        {0, 0, -1, 0, QRect(0, 0, -1, 0)}, // as empty as the set made it
        {max, 6, 32, 32, QRect(QPoint(max, 6), QPoint(max, 37))},
        {6, max - 10, 32, max, QRect(QPoint(6, max - 10), QPoint(37, max))},
        {-max, 0, -max, 1, QRect(QPoint(-max, 0), QPoint(-max - 1, 0))},
    };
    for (const auto &c : cases) {
        TSkinButton button(Middle.get());
        button.X = c.X;
        button.Y = c.Y;
        button.Width = c.Width;
        button.Height = c.Height;
        EXPECT_EQ(button.Rect(), c.Expected) << c.X << ' ' << c.Y << ' ' << c.Width << ' ' << c.Height;
    }
}

TEST_F(ButtonSetTest, StateImageFollowsItsPriority)
{
    TSkinButton button(Middle.get());
    button.NormalImage = test::ButtonPicture(QSize(4, 4), Qt::red);
    button.MouseOverImage = test::ButtonPicture(QSize(4, 4), Qt::green);
    button.InactiveImage = test::ButtonPicture(QSize(4, 4), Qt::gray);
    button.SelectedImage = test::ButtonPicture(QSize(4, 4), Qt::blue);
    // An inactive window outranks everything, then comes the mouse, then the selection, and the
    // normal picture is what remains. The rows with several flags set are the ones that prove the
    // order.
    const struct {
        bool Active, MouseOver, Selected;
        QColor Expected;
    } cases[] = {
        {true, false, false, Qt::red}, {true, true, false, Qt::green}, {true, false, true, Qt::blue},
        {true, true, true, Qt::green}, {false, true, true, Qt::gray},  {false, false, false, Qt::gray},
    };
    for (const auto &c : cases) {
        // Activity belongs to the window and is shared by its buttons; the other two flags belong
        // to the button.
        Middle->IsActive = c.Active;
        button.MouseOver = c.MouseOver;
        button.Selected = c.Selected;
        EXPECT_EQ(button.StateImage().pixelColor(2, 2), c.Expected) << c.Active << c.MouseOver << c.Selected;
    }
}

TEST_F(ButtonSetTest, HitTestReadsTheStatePicturesOwnPixels)
{
    TSkinButton button(Middle.get());
    button.Width = button.Height = 4;
    // Twice as wide as the button and half as high, so a test against the button's rectangle would
    // give different answers from one against the picture.
    QImage image(8, 2, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 0, 1));
    image.setPixel(6, 1, qRgba(0, 0, 0, 255));
    // Just the normal picture is filled, so these checks depend on the window being active and the
    // button neither hovered nor selected.
    button.NormalImage = image;
    EXPECT_FALSE(button.HitTest(0, 0)) << "alpha 0";
    EXPECT_TRUE(button.HitTest(1, 0)) << "alpha 1";
    EXPECT_TRUE(button.HitTest(6, 1)) << "a larger picture is tested unscaled, past the button's width";
    // Row 2 is still inside the button's height of 4 but below the picture, which has rows 0 and
    // 1.
    EXPECT_FALSE(button.HitTest(6, 2)) << "outside the picture";
    EXPECT_FALSE(button.HitTest(-1, 0));
    button.NormalImage = QImage();
    EXPECT_FALSE(button.HitTest(0, 0)) << "an empty picture never hits";
}

TEST(ToolbarRulesTest, OnlyDescribedButtonsBelowTheDeclaredCountAreMade)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.ini"));
    // The result is sorted by number whatever the order in the file, and the declared count itself
    // is excluded: with 2 declared, Button-2 is left out. A number must be in plain form; +1, 01
    // and a leading blank are refused although a usual integer conversion would take them.
    const struct {
        const char *Name;
        QByteArray Sections;
        int Declared;
        std::vector<int> Expected;
    } cases[] = {
        {"None", "[Main]\n", 5, {}},
        {"BelowDeclared", "[Button-3]\n[Button-0]\n", 2147483647, {0, 3}},
        {"AtDeclared", "[Button-0]\n[Button-2]\n", 2, {0}},
        {"NegativeDeclared", "[Button-0]\n", -1, {}},
        {"FarSection", "[button-2147483646]\n", 2147483647, {2147483646}},
        {"NotANumber", "[Button-x]\n[Button-+1]\n[Button-01]\n[Button- 1]\n", 10, {}},
    };
    for (const auto &c : cases) {
        test::WriteFile(path, c.Sections);
        EXPECT_EQ(DescribedButtons(IniFile(path), c.Declared), c.Expected) << c.Name;
    }
}

TEST(ToolbarRulesTest, BackgroundIsOneStretchedTileRepeatedDownward)
{
    // The left half is red and the right half blue, so the colour found at a column tells which
    // part of the skin was drawn there.
    QImage skin(10, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x)
            skin.setPixel(x, y, x < 5 ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
    }
    const QImage background = MakeToolbarBackground(skin, QSize(100, 10));
    ASSERT_EQ(background.size(), QSize(100, 10));
    // Stretched from 10 to 100 pixels, the red half covers columns 0 to 49. Repeating the skin
    // sideways unstretched would put its first, red column at x = 90.
    EXPECT_EQ(background.pixelColor(10, 1), QColor(200, 0, 0));
    EXPECT_EQ(background.pixelColor(90, 1), QColor(0, 0, 200)) << "one copy spans the whole width";
    EXPECT_EQ(background.pixelColor(90, 9), QColor(0, 0, 200)) << "repeats downward";
    // No skin picture still gives a background, a fully transparent one; the next line shows that
    // a size without width gives none.
    EXPECT_EQ(qAlpha(MakeToolbarBackground(QImage(), QSize(10, 10)).pixel(3, 3)), 0);
    EXPECT_TRUE(MakeToolbarBackground(skin, QSize(0, 10)).isNull());
}

} // namespace
} // namespace orrelin
