// SPDX-License-Identifier: MIT
#include "SkinFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/FrameComposition.h"
#include "frames/frmTop.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>

namespace orrelin {
namespace {

using test::Mark;
using test::MarkAt;

// Renders the window's title bar from skin files written for each test and checks the pixels of
// the result. A test writes images and values through Skin, calls Start to open the middle window
// on them, then calls RenderFrame on the returned title bar and reads its picture through Shown.
// Marked images let MarkAt report which image a pixel came from and which column and row of it, so
// scaling, tiling and placement can be checked exactly. Start replaces Middle, so a title bar
// reference from an earlier call must not be used afterwards.
class TitleBarTest : public ::testing::Test {
protected:
    // Starts the middle window on the skin written so far.
    TfrmTop &Start()
    {
        Middle = Folder.Start();
        return *Middle->frmTop;
    }
    // Refers to the title bar's own picture rather than a snapshot, so a test that compares two
    // renderings has to copy the first one.
    [[nodiscard]] const QImage &Shown() const { return Middle->frmTop->LayeredPicture(); }

    test::ProgramFolder Folder;
    // The initializer calls Folder, so Folder has to stay declared above this member.
    test::SkinWriter Skin{Folder.File(QStringLiteral("Skins/Default"))};
    // Declared last and so destroyed first, while the folder it was started from still exists.
    std::unique_ptr<TfrmMiddle> Middle;
};

TEST_F(TitleBarTest, CornersKeepTheirWidthAndOneTopTileSpansTheRoomBetween)
{
    Skin.Marked(QStringLiteral("left_top.png"), QSize(10, 4), 1)
        .Marked(QStringLiteral("top.png"), QSize(50, 4), 2)
        .Marked(QStringLiteral("right_top.png"), QSize(12, 4), 3);
    // The bar is twice the images' height, which tells stretching from repeating: row 7 is the
    // corner's row 3 when stretched, and the top image's row 3 when repeated.
    Start().RenderFrame(400, 8);
    ASSERT_EQ(Shown().size(), QSize(400, 8));
    EXPECT_EQ(Middle->frmTop->BoundsRect().size(), QSize(400, 8));

    // The corners at their own width, stretched to the bar's height.
    EXPECT_EQ(MarkAt(Shown(), 0, 0), (Mark{0, 0, 1, 255}));
    EXPECT_EQ(MarkAt(Shown(), 9, 0).Column, 9);
    EXPECT_EQ(MarkAt(Shown(), 9, 7).Marker, 1);
    EXPECT_EQ(MarkAt(Shown(), 9, 7).Row, 3);
    // The right corner is 12 wide and ends at the bar's edge, so its column 0 lies at 400 - 12 =
    // 388 and its column 11 at 399.
    EXPECT_EQ(MarkAt(Shown(), 388, 0), (Mark{0, 0, 3, 255}));
    EXPECT_EQ(MarkAt(Shown(), 399, 7).Marker, 3);
    EXPECT_EQ(MarkAt(Shown(), 399, 7).Column, 11);

    // The 50-pixel top image spans x = 10 to 387, 7.56 times as wide, from its first column.
    EXPECT_EQ(MarkAt(Shown(), 10, 0), (Mark{0, 0, 2, 255}));
    // Seven pixels in, 7 / 7.56 is still below 1 and gives column 0, while 8 / 7.56 = 1.06 gives
    // column 1 at x = 18. At x = 199 the offset is 189, and 189 / 7.56 is exactly 25.
    EXPECT_EQ(MarkAt(Shown(), 17, 0).Column, 0);
    EXPECT_EQ(MarkAt(Shown(), 18, 0).Column, 1);
    EXPECT_EQ(MarkAt(Shown(), 199, 0).Column, 25);
    EXPECT_EQ(MarkAt(Shown(), 387, 0), (Mark{49, 0, 2, 255}));
    // Vertically it keeps its height and repeats downward.
    EXPECT_EQ(MarkAt(Shown(), 100, 3).Row, 3);
    EXPECT_EQ(MarkAt(Shown(), 100, 4).Row, 0);
    EXPECT_EQ(MarkAt(Shown(), 100, 7).Row, 3);
}

TEST_F(TitleBarTest, EachLookDrawsItsOwnStripsButtonsAndPlacements)
{
    // The rows stand in the same order as the prefixes below, because one index picks from both.
    // In the last row the button sits at 200 - 50 = 150, which follows InActiveCloseX and not the
    // centred RolledUpCloseX of the row before; only its y of 4 is its own.
    const struct {
        bool IsActive;
        bool RolledUp;
        int Strip;     // marker of the strip images
        int Button;    // marker of the close button's picture drawn
        QPoint Origin; // where the close button sits in a bar 200 wide
    } cases[] = {{true, false, 10, 51, {180, 1}},
                 {false, false, 20, 53, {150, 2}},
                 {true, true, 30, 51, {100, 3}},
                 {false, true, 40, 53, {150, 4}}};
    const QString prefixes[] = {QString(), QStringLiteral("inactive_"), QStringLiteral("rolled_"),
                                QStringLiteral("rolled_inactive_")};
    for (int look = 0; look < 4; ++look) {
        // Each look takes three consecutive markers for left, top and right, for example 10, 11
        // and 12, so a strip borrowed from another look would show up as a wrong marker.
        Skin.Marked(prefixes[look] + QStringLiteral("left_top.png"), QSize(4, 6), cases[look].Strip)
            .Marked(prefixes[look] + QStringLiteral("top.png"), QSize(8, 6), cases[look].Strip + 1)
            .Marked(prefixes[look] + QStringLiteral("right_top.png"), QSize(4, 6), cases[look].Strip + 2);
    }
    Skin.Marked(QStringLiteral("active_close.png"), QSize(5, 5), 50)
        .Marked(QStringLiteral("mouseover_close.png"), QSize(5, 5), 51)
        .Marked(QStringLiteral("inactive_close.png"), QSize(5, 5), 53)
        .Values("[Buttons]\nCloseAlign=2\nCloseX=-20\nCloseY=1\nInActiveCloseX=-50\nInActiveCloseY=2\n"
                "RolledUpCloseAlign=1\nRolledUpCloseX=0\nRolledUpCloseY=3\nRolledUpInActiveCloseY=4\n");
    TfrmTop &top = Start();
    // Button 1 is the close button. It stays under the mouse through all four looks, so the
    // inactive rows show that the mouse-over picture gives way to marker 53 there.
    top.HoverButton = 1;
    for (const auto &c : cases) {
        Middle->IsActive = c.IsActive;
        Middle->RolledUp = c.RolledUp;
        top.RenderFrame(200, 10);
        EXPECT_EQ(MarkAt(Shown(), 0, 0).Marker, c.Strip) << c.Strip;
        EXPECT_EQ(MarkAt(Shown(), 50, 0).Marker, c.Strip + 1) << c.Strip;
        EXPECT_EQ(MarkAt(Shown(), 199, 0).Marker, c.Strip + 2) << c.Strip;
        // The mouse-over picture shows in the active looks only.
        EXPECT_EQ(MarkAt(Shown(), c.Origin.x(), c.Origin.y()), (Mark{0, 0, c.Button, 255})) << c.Strip;
        // The opposite corner of the 5 x 5 picture shows that the button is drawn at its own size
        // and not scaled.
        EXPECT_EQ(MarkAt(Shown(), c.Origin.x() + 4, c.Origin.y() + 4), (Mark{4, 4, c.Button, 255}))
            << c.Strip;
        // The origin computed for a width has to agree with where the picture was drawn, or the
        // two would drift apart for the same bar.
        EXPECT_EQ(top.ButtonOrigin(1, 200), c.Origin) << c.Strip;
    }
    // With no button under the mouse, the active look falls back from marker 51 to the plain
    // picture, marker 50, in the same place.
    top.HoverButton = 0;
    Middle->IsActive = true;
    Middle->RolledUp = false;
    top.RenderFrame(200, 10);
    EXPECT_EQ(MarkAt(Shown(), 180, 1).Marker, 50);
}

TEST_F(TitleBarTest, ButtonImageIsTheMouseOverPictureOfTheButtonUnderTheMouse)
{
    Skin.Marked(QStringLiteral("active_min.png"), QSize(5, 5), 1)
        .Marked(QStringLiteral("mouseover_Min.png"), QSize(5, 5), 2)
        .Marked(QStringLiteral("inactive_min.png"), QSize(5, 5), 3);
    TfrmTop &top = Start();
    EXPECT_EQ(MarkAt(top.ButtonImage(2).value_or(QImage()), 0, 0).Marker, 1);
    top.HoverButton = 2;
    EXPECT_EQ(MarkAt(top.ButtonImage(2).value_or(QImage()), 0, 0).Marker, 2);
    // ButtonImage keeps giving the mouse-over picture in an inactive window, unlike the rendered
    // bar, which draws the inactive picture there. The choice by look is therefore not made in
    // ButtonImage alone.
    Middle->IsActive = false;
    EXPECT_EQ(MarkAt(top.ButtonImage(2).value_or(QImage()), 0, 0).Marker, 2) << "whatever the look";
    // 0 means no button and 5 is one past the four caption buttons; both give no value instead of
    // some other button's picture.
    EXPECT_FALSE(top.ButtonImage(0).has_value());
    EXPECT_FALSE(top.ButtonImage(5).has_value());
}

TEST_F(TitleBarTest, MissingImagesLeaveTheirPlaceTransparent)
{
    Skin.Marked(QStringLiteral("left_top.png"), QSize(10, 4), 1).Garbage(QStringLiteral("top.png"));
    TfrmTop &top = Start();
    top.RenderFrame(100, 4);
    EXPECT_EQ(MarkAt(Shown(), 0, 0).Marker, 1);
    // The first pixel after the left corner, one in the middle and the last one, covering both the
    // unreadable top image and the right corner that was never written.
    for (const int x : {10, 50, 99})
        EXPECT_EQ(MarkAt(Shown(), x, 2).Alpha, 0) << x;

    // Without a left corner the top tile starts at the left edge.
    Skin.Marked(QStringLiteral("top.png"), QSize(10, 4), 2);
    QFile::remove(Skin.Folder() + QStringLiteral("/left_top.png"));
    // The image files changed after the window started, so the skin has to be loaded again before
    // rendering.
    Middle->LoadSkin();
    top.RenderFrame(100, 4);
    EXPECT_EQ(MarkAt(Shown(), 0, 0), (Mark{0, 0, 2, 255}));
    // With no corners the 10-pixel image covers all 100 pixels, ten bar pixels to a column, so x =
    // 99 shows column 9.
    EXPECT_EQ(MarkAt(Shown(), 99, 0), (Mark{9, 0, 2, 255}));
}

TEST_F(TitleBarTest, ABarNarrowerThanItsCornersDrawsTheCornersOnly)
{
    Skin.Marked(QStringLiteral("left_top.png"), QSize(10, 4), 1)
        .Marked(QStringLiteral("top.png"), QSize(50, 4), 2)
        .Marked(QStringLiteral("right_top.png"), QSize(12, 4), 3);
    TfrmTop &top = Start();
    // The corners need 10 + 12 = 22 pixels. At 22 the room between them is exactly zero, at 15
    // they overlap, and at 1 the only pixel belongs to the right corner.
    for (const int width : {22, 15, 1}) {
        top.RenderFrame(width, 4);
        ASSERT_EQ(Shown().width(), width);
        EXPECT_EQ(MarkAt(Shown(), width - 1, 0).Marker, 3) << width;
        for (int x = 0; x < width; ++x)
            EXPECT_NE(MarkAt(Shown(), x, 0).Marker, 2) << width << " " << x;
    }
}

TEST_F(TitleBarTest, AbsurdSizesGiveAnEmptyPicture)
{
    Skin.Marked(QStringLiteral("top.png"), QSize(5, 5), 2);
    TfrmTop &top = Start();
    // Covers zero, negative and extreme sides. 100000 x 100000 has valid sides, but at four bytes
    // a pixel it would need 40 GB.
    for (const QSize size : {QSize(0, 0), QSize(-5, 10), QSize(10, -5), QSize(100000, 100000),
                             QSize(INT_MAX, INT_MAX), QSize(INT_MIN, 3)}) {
        top.RenderFrame(size.width(), size.height());
        EXPECT_TRUE(Shown().isNull()) << size.width() << "x" << size.height();
        EXPECT_FALSE(top.isVisible());
    }
}

TEST_F(TitleBarTest, PushesThePictureAtTheCaptionAlpha)
{
    Skin.Marked(QStringLiteral("top.png"), QSize(5, 5), 2);
    TfrmTop &top = Start();
    top.RenderFrame(50, 5);
    EXPECT_EQ(top.LayeredAlpha(), 255) << "opaque from the start";
    // The new alpha is checked after another RenderFrame, which hands it on with the picture. It
    // applies to the window as a whole and is not multiplied into the pixels.
    top.CaptionAlpha = 128;
    top.RenderFrame(50, 5);
    EXPECT_EQ(top.LayeredAlpha(), 128);
    EXPECT_EQ(MarkAt(Shown(), 3, 3).Alpha, 255) << "the picture keeps its own alpha beneath";
}

// Collects the caption's pixels: those differing from the bare strip.
QRect InkBounds(const QImage &picture)
{
    // A default QRect is null, and uniting with a null rectangle gives the other one, so the first
    // inked pixel starts the box. A picture with no ink returns an empty rectangle. Since the test
    // is on alpha alone, this measures a caption only when the skin has no strip images.
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

TEST_F(TitleBarTest, CaptionFillsItsRectangleInTheCaptionColour)
{
    // The placement values are percentages of the bar: X=50 and Width=40 of 400 pixels give 200 to
    // 360, Y=10 and Height=80 of 50 pixels give 5 to 45.
    Skin.Values(
        "[Caption]\nText=IIII\nFontName=DejaVu Sans\nFontSize=20\nFontStyle=1\nHorAlign=2\nVerAlign=0\n"
        "ColorA=255\nColorR=200\nColorG=10\nColorB=20\nX=50\nY=10\nWidth=40\nHeight=80\n"
        "RolledUpX=0\nRolledUpWidth=30\n");
    TfrmTop &top = Start();
    top.RenderFrame(400, 50);
    // Far right of a rectangle from x = 200 to 360; top of one from y = 5 to 45.
    const QRect ink = InkBounds(Shown());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.right(), 359, 3);
    EXPECT_GT(ink.left(), 300);
    EXPECT_GE(ink.top(), 5);
    EXPECT_LT(ink.top(), 12);
    // Inside a stroke of the I the colour is solid.
    const QPoint inside = ink.center();
    bool solid = false;
    // Antialiased edges blend the colour with transparency, so one fully covered pixel anywhere
    // along the middle row is enough.
    for (int x = ink.left(); x <= ink.right() && !solid; ++x)
        solid = Shown().pixel(x, inside.y()) == qRgba(200, 10, 20, 255);
    EXPECT_TRUE(solid);

    // The rolled-up look has a rectangle of its own.
    Middle->RolledUp = true;
    // RolledUpX=0 and RolledUpWidth=30 give 0 to 120 of 400 pixels, so the ink has to leave the
    // right half it filled before.
    top.RenderFrame(400, 50);
    EXPECT_LE(InkBounds(Shown()).right(), 120);
}

TEST_F(TitleBarTest, AFontThatIsNotInstalledGivesNoCaption)
{
    // Qt would normally substitute another family for an unknown one; the caption has to be left
    // out instead.
    Skin.Values("[Caption]\nText=IIII\nFontName=No Such Family\nFontSize=20\n");
    TfrmTop &top = Start();
    top.RenderFrame(400, 50);
    EXPECT_TRUE(InkBounds(Shown()).isEmpty());
}

TEST_F(TitleBarTest, AbsurdCaptionValuesKeepTheCaptionToOneLineInTheBar)
{
    // AtMostOneLine leaves open whether anything is drawn and checks the height only.
    enum class Shows { Nothing, OneLine, AtMostOneLine };
    const struct {
        const char *Values;
        int FontSize; // as the values give it
        int FontStyle;
        Shows Caption;
    } cases[] = {
        // Qt draws a font it cannot scale that far at a size of its own choosing.
        {"FontSize=2147483647\n", 2147483647, 0, Shows::AtMostOneLine},
        {"FontSize=100000\nVerAlign=1\n", 100000, 0, Shows::AtMostOneLine},
        {"X=2147483647\nY=-2147483648\nWidth=2147483647\nHeight=-2147483648\n", 14, 0, Shows::Nothing},
        {"X=-2147483648\nWidth=-2147483648\nHorAlign=2\nVerAlign=2\n", 14, 0, Shows::OneLine},
        {"FontStyle=-1\nHorAlign=99\nVerAlign=-99\n", 14, -1, Shows::OneLine},
    };
    // 3000 letters: never wrapped into lines cut by the bar, but one line ending in an ellipsis.
    for (const auto &c : cases) {
        Skin.Values(QByteArray("[Caption]\nFontName=DejaVu Sans\nText=") + QByteArray(3000, 'W') + "\n" +
                    c.Values);
        // The values are read at the start, so each case starts a new window and takes its title
        // bar anew.
        TfrmTop &top = Start();
        top.RenderFrame(300, 30);
        ASSERT_EQ(Shown().size(), QSize(300, 30)) << c.Values;
        const QRect ink = InkBounds(Shown());
        // Measured with the font the caption itself uses, so the limit follows the case's size and
        // style. Rows without a FontSize line are measured at 14. The extra pixel below allows for
        // rounding.
        const int lineHeight =
            QFontMetrics(CaptionFont(QStringLiteral("DejaVu Sans"), c.FontSize, c.FontStyle).value())
                .height();
        if (c.Caption != Shows::AtMostOneLine) {
            EXPECT_EQ(ink.isEmpty(), c.Caption == Shows::Nothing) << c.Values;
        }
        EXPECT_LE(ink.height(), lineHeight + 1) << c.Values;
    }
}

// A caption button picture of size that is transparent but for its one-pixel outline, so what
// lies under it shows through.
QImage HollowButton(QSize size)
{
    // A format with alpha is needed for the hollow middle, and the fill is needed because a new
    // QImage holds undefined pixels.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(10, 200, 10));
    // A one-pixel pen draws a rectangle's outline one pixel wider and taller than its size, so
    // without the adjustment the right and bottom edges would fall outside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

TEST_F(TitleBarTest, ALongCaptionOnANarrowBarStopsShortOfTheCaptionButtons)
{
    // In the first row the buttons start at 140 - 20 = 120, then 102, 84 and 66, so they span 66
    // to 135: four times 16 plus three gaps of 2 make 70. The third row counts from the centre at
    // 70, from 70 - 44 = 26 to 95.
    const struct {
        const char *Buttons; // placements; the caption's rectangle is the whole bar
        int HorAlign;
        QRect Covered; // the pixels of the four buttons, each 16 x 16
    } cases[] = {
        {"CloseAlign=2\nCloseX=-20\nMinAlign=2\nMinX=-38\nMaxAlign=2\nMaxX=-56\nRollAlign=2\nRollX=-74\n",
         1,
         {66, 4, 70, 16}},
        {"CloseX=4\nMinX=22\nMaxX=40\nRollX=58\n", 2, {4, 4, 70, 16}},
        {"CloseAlign=1\nCloseX=-8\nMinAlign=1\nMinX=10\nMaxAlign=1\nMaxX=-26\nRollAlign=1\nRollX=-44\n",
         0,
         {26, 4, 70, 16}},
    };
    for (const char *name : {"active_close.png", "active_min.png", "active_max.png", "active_roll.png"})
        Skin.Picture(QString::fromLatin1(name), HollowButton(QSize(16, 16)));
    for (const auto &c : cases) {
        Skin.Values(QByteArray("[Caption]\nText=Harbour at dusk over the water\nFontName=DejaVu Sans\n"
                               "FontSize=14\nVerAlign=1\nHorAlign=") +
                    QByteArray::number(c.HorAlign) + "\n[Buttons]\nCloseY=4\nMinY=4\nMaxY=4\nRollY=4\n" +
                    c.Buttons);
        TfrmTop &top = Start();
        // Rendering once without the caption gives the reference picture; the second rendering
        // differs from it by the caption alone.
        test::EditSkin(*Middle, [](orrelin::Skin &skin) { skin.Middle.Caption.clear(); });
        top.RenderFrame(140, 24);
        // Held by value, so it keeps these pixels when the next rendering changes the title bar's
        // picture.
        const QImage bare = Shown();
        test::EditSkin(*Middle, [](orrelin::Skin &skin) {
            skin.Middle.Caption = QStringLiteral("Harbour at dusk over the water");
        });
        top.RenderFrame(140, 24);
        EXPECT_EQ(Shown().copy(c.Covered), bare.copy(c.Covered)) << c.Buttons;
        // The caption still shows beside them.
        QImage beside = Shown();
        QPainter painter(&beside);
        // Source mode replaces pixels outright. The hollow buttons are transparent inside, and the
        // default mode would let caption pixels under them remain, so a difference there could
        // pass for a caption beside them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(c.Covered.topLeft(), bare.copy(c.Covered));
        painter.end();
        EXPECT_NE(beside, bare) << c.Buttons;
    }
}

using CountingTop = test::RenderCounting<TfrmTop>;

TEST_F(TitleBarTest, RendersOnlyWhenItsSizeIsAboutToChange)
{
    Skin.Marked(QStringLiteral("top.png"), QSize(5, 5), 2);
    Start();
    // This is a second title bar next to the middle window's own, so its picture is read from it
    // directly and not through Shown.
    CountingTop top(Middle.get());
    top.Middle = Middle.get();
    top.SetBounds(10, 10, 100, 20);
    EXPECT_EQ(top.Renders, 1);
    EXPECT_EQ(top.LayeredPicture().size(), QSize(100, 20));
    top.SetBounds(50, 60, 100, 20);
    EXPECT_EQ(top.Renders, 1) << "a move alone renders nothing";
    top.SetBounds(50, 60, 100, 21);
    EXPECT_EQ(top.Renders, 2);

    // Taking its own size after a rendering renders nothing more, even when the picture is empty.
    top.RenderFrame(120, 20);
    // The count rises by one for the call itself; the resize it causes must not lead to another
    // rendering.
    EXPECT_EQ(top.Renders, 3);
    top.RenderFrame(-5, 20);
    EXPECT_EQ(top.Renders, 4);
    EXPECT_EQ(top.Width(), -5);
    // The flag has to be down again even after an empty picture, or it would outlast the rendering
    // it belongs to.
    EXPECT_FALSE(top.SizingSelf);
}

} // namespace
} // namespace orrelin
