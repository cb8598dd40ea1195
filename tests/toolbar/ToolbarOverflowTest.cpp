// SPDX-License-Identifier: MIT
#include "ButtonSetFixture.h"
#include "SkinFixture.h"
#include "platform/Form.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"
#include "toolbar/ToolbarRules.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <climits>

namespace orrelin {
namespace {

using test::ButtonSection;
using test::WriteButtonSet;

// Checks what happens when the toolbar is narrower than its buttons, from the layout rule up to
// the live window. The first tests feed plain slots to FitToolbar() and images to the drawing
// functions, with no window at all. The later ones start the program with five buttons, set a
// width and look at hits, pixels and the menu behind the overflow button. That menu has to offer
// the hidden commands in toolbar order and run the one picked.
ToolbarSlot Slot(int x, int width, bool runsCommand = true)
{
    return {QRect(x, 4, width, 32), runsCommand};
}

// The Default set's buttons, 32 wide.
std::vector<ToolbarSlot> DefaultSet()
{
    std::vector<ToolbarSlot> slots;
    // The last button starts at 456 and ends at 488, which is the narrowest width that shows the
    // whole set.
    for (const int x : {8, 52, 86, 130, 164, 198, 242, 276, 320, 354, 388, 422, 456})
        slots.push_back(Slot(x, 32));
    return slots;
}

std::vector<bool> FirstShown(std::size_t shown, std::size_t count)
{
    // Starts with all hidden and then clears the first ones. shown must not exceed count, or
    // fill_n would write past the end.
    std::vector<bool> hidden(count, true);
    std::fill_n(hidden.begin(), shown, false);
    return hidden;
}

TEST(ToolbarFitTest, HidesWhatDoesNotFitWholeBehindTheOverflowButton)
{
    // At width 111 the third button would end at 112, so it goes, and the overflow button takes
    // the last 20 columns from 91. At width 125 the fourth button ends at 152, which puts the
    // overflow button at 105; the third ends at 112, under it, and has to go as well.
    const struct {
        const char *Name;
        std::vector<ToolbarSlot> Slots;
        QSize Size;
        // One entry for each slot, in slot order; 1 means hidden.
        std::vector<bool> Hidden;
        // Empty when no overflow button is needed. Otherwise it stands at the right edge at full
        // height, 20 pixels wide or as wide as the toolbar if that is less.
        QRect More;
    } cases[] = {
        {"the last button ends at the edge",
         {Slot(0, 32), Slot(40, 32), Slot(80, 32)},
         {112, 40},
         {0, 0, 0},
         {}},
        {"a command one pixel past the edge",
         {Slot(0, 32), Slot(40, 32), Slot(80, 32)},
         {111, 40},
         {0, 0, 1},
         {91, 0, 20, 40}},
        {"a button that would reach under the overflow button goes too",
         {Slot(0, 32), Slot(40, 32), Slot(80, 32), Slot(120, 32)},
         {125, 40},
         {0, 0, 1, 1},
         {105, 0, 20, 40}},
        {"cut decoration alone calls for nothing",
         {Slot(0, 32), Slot(40, 100, false)},
         {100, 40},
         {0, 0},
         {}},
        {"decoration in the overflow button's way is hidden with the commands",
         {Slot(0, 32), Slot(40, 50, false), Slot(95, 32)},
         {100, 40},
         {0, 1, 1},
         {80, 0, 20, 40}},
        {"a button cut at the left edge stays",
         {Slot(-20, 32), Slot(40, 100)},
         {60, 40},
         {0, 1},
         {40, 0, 20, 40}},
        {"a few pixels wide: the overflow button alone",
         {Slot(0, 32), Slot(40, 32), Slot(80, 32)},
         {5, 40},
         {1, 1, 1},
         {0, 0, 5, 40}},
        {"no width leaves no room for anything", {Slot(0, 32)}, {0, 40}, {1}, {}},
        {"a button at the far end of int",
         {Slot(0, 32), {SafeRect(INT_MAX - 10, 4, 32, 32), true}},
         {300, 40},
         {0, 1},
         {280, 0, 20, 40}},
        {"no buttons", {}, {300, 40}, {}, {}},
        {"the Default set under a 300-pixel picture",
         DefaultSet(),
         {300, 44},
         FirstShown(7, 13),
         {280, 0, 20, 44}},
        {"the Default set under a 150-pixel picture",
         DefaultSet(),
         {150, 44},
         FirstShown(3, 13),
         {130, 0, 20, 44}},
        {"the Default set whole", DefaultSet(), {488, 44}, FirstShown(13, 13), {}},
    };
    for (const auto &c : cases) {
        // For the Default set at width 300 the overflow button starts at 280. The seventh button
        // ends at 242 + 32 = 274 and stays; the eighth would end at 308 and goes, which leaves 7
        // shown.
        const ToolbarFit fit = FitToolbar(c.Slots, c.Size);
        EXPECT_EQ(fit.Hidden, c.Hidden) << c.Name;
        EXPECT_EQ(fit.More, c.More) << c.Name;
    }
}

// How far the darkest or lightest pixel of picture is from grey level, on the grey scale.
int Contrast(const QImage &picture, int level)
{
    // Lighter and darker pixels count alike, and a picture without pixels gives 0.
    int most = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            most = std::max(most, std::abs(qGray(picture.pixel(x, y)) - level));
    }
    return most;
}

TEST(MoreButtonTest, ChevronStandsOutFromTheToolbarStrengthensUnderThePointerAndFadesWhenInactive)
{
    // The first two colours have grey levels 32 and 225. No single grey is 100 away from both, so
    // a chevron of one fixed grey could not pass; it has to suit the toolbar behind it.
    for (const QColor colour : {QColor(32, 33, 35), QColor(230, 226, 214), QColor(40, 90, 160)}) {
        QImage background(60, 40, QImage::Format_ARGB32_Premultiplied);
        background.fill(colour);
        // Leaves the left 40 columns free, to prove that nothing is painted there.
        const QRect rect(40, 0, 20, 40);
        const auto drawn = [&](MoreLook look) {
            QImage picture = background.copy();
            QPainter painter(&picture);
            DrawMoreButton(painter, rect, background, look);
            // Ends the painting before the image is handed back, while picture and painter are
            // both still alive.
            painter.end();
            return picture;
        };
        const QImage plain = drawn(MoreLook::Normal), hovered = drawn(MoreLook::Hovered),
                     inactive = drawn(MoreLook::Inactive);
        const int level = qGray(colour.rgb());
        EXPECT_EQ(plain.copy(0, 0, 40, 40), background.copy(0, 0, 40, 40)) << "nothing outside its rectangle";
        EXPECT_GE(Contrast(plain.copy(rect), level), 100) << colour.name().toStdString();
        EXPECT_GT(Contrast(hovered.copy(rect), level), Contrast(plain.copy(rect), level))
            << colour.name().toStdString();
        EXPECT_LT(Contrast(inactive.copy(rect), level), Contrast(plain.copy(rect), level))
            << colour.name().toStdString();
        // Faded, but still visible: the inactive chevron has to stay between this floor and the
        // normal look.
        EXPECT_GT(Contrast(inactive.copy(rect), level), 30) << colour.name().toStdString();
    }
}

TEST(MenuPictureTest, APictureSitsOnARoundedTileOfTheToolbarsColour)
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the opaque square from 12 to 19
    // is set in the middle.
    picture.fill(Qt::transparent);
    for (int y = 12; y < 20; ++y) {
        for (int x = 12; x < 20; ++x)
            picture.setPixel(x, y, qRgba(240, 240, 240, 255));
    }
    QImage background(100, 44, QImage::Format_RGB32);
    background.fill(QColor(32, 33, 35));
    const QImage tile = MenuPicture(picture, background);
    ASSERT_EQ(tile.size(), picture.size());
    // The picture is transparent at this point, so the colour can only come from the background,
    // and comparing with qRgb() also demands full opacity.
    EXPECT_EQ(tile.pixel(4, 16), qRgb(32, 33, 35)) << "beside the picture: the toolbar";
    EXPECT_EQ(tile.pixel(16, 16), qRgb(240, 240, 240));
    EXPECT_LT(qAlpha(tile.pixel(0, 0)), 128) << "a rounded corner";
    EXPECT_EQ(MenuPicture(picture, QImage()), picture) << "no background, nothing to match";
}

// Five buttons, 32 wide and 40 apart, start at x = 0, 40, 80, 120 and 160, so the last ends at
// 192. Skin and button set are written before the start. SetUp() chooses no width, so each test
// calls Place() before it looks at anything.
class ToolbarOverflowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage background(8, 8, QImage::Format_RGB32);
        // One flat colour, so that a bare spot of the toolbar can be compared with Background
        // exactly.
        background.fill(Background);
        Skin.Picture(QStringLiteral("bg.bmp"), background);
        const QStringList actions = {QStringLiteral("zoomin"), QStringLiteral("zoomout"),
                                     QStringLiteral("zoomactual"), QStringLiteral("movemode"),
                                     QStringLiteral("selectmode")};
        QByteArray ini = "[Main]\nNumOfButtons=5\nToolbarHeight=40\n";
        for (int i = 0; i < 5; ++i)
            ini += ButtonSection(i, actions[i], 40 * i, 4);
        WriteButtonSet(Folder.File(QStringLiteral("Buttons/Default")), ini, actions);
        Middle = Folder.Start();
        Middle->Show();
    }

    void Place(int width) const { Middle->PlaceWindowGroup(0, 0, width, 200); }
    // Brought to one format, so that comparing two images depends on their colours alone.
    QImage Shown() const { return Middle->Toolbar->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    TSkinButton &Button(size_t i) const { return *Middle->Toolbar->ButtonList.at(i); }

    // The toolbar as it was last put on the screen, where a grab would paint it anew.
    QImage OnScreen() const
    {
        // grabWindow() counts from the window's corner, so the toolbar's own origin is translated
        // first.
        const QPoint at = Middle->Toolbar->mapTo(Middle->Toolbar->window(), QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(Middle->Toolbar->window()->winId(), at.x(), at.y(), Middle->Toolbar->width(),
                         Middle->Toolbar->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Whether any pixel of rect shows a button's picture (red, green or blue at full strength).
    bool ShowsAButton(const QRect &rect, bool onScreen = false) const
    {
        // Taken once for the whole scan. rect has to lie within the toolbar, since a point outside
        // has no colour to match and would count as bare.
        const QImage shown = onScreen ? OnScreen() : Shown();
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c == Qt::red || c == Qt::green || c == Qt::blue)
                    return true;
            }
        }
        return false;
    }

    const QColor Background{32, 33, 35};
    test::ProgramFolder Folder;
    // Needs Folder for its path, so it must stay declared after it. Middle comes last and is
    // therefore destroyed first, while its files still exist.
    test::SkinWriter Skin{Folder.File(QStringLiteral("Skins/Default"))};
    std::unique_ptr<TfrmMiddle> Middle;
};

TEST_F(ToolbarOverflowTest, AToolbarWideEnoughShowsEveryButtonAndNothingMore)
{
    // The last button ends at the toolbar's right edge.
    Place(192);
    // Built by hand from the background and the buttons in list order, with no overflow button, so
    // one stray pixel in the real toolbar makes the comparison fail.
    QImage expected = MakeToolbarBackground(Middle->SkinInUse()->Background.Picture, QSize(192, 40));
    {
        // The inner block ends the painter before expected is read.
        QPainter painter(&expected);
        for (const auto &button : Middle->Toolbar->ButtonList)
            button->DrawState(painter, button->Rect());
    }
    const QImage wide = Shown();
    EXPECT_EQ(wide, expected.convertToFormat(QImage::Format_RGB32));

    // One pixel less cuts the last button, which ends at 192, and the overflow button takes
    // columns 171 to 190.
    Place(191);
    EXPECT_FALSE(ShowsAButton(QRect(160, 0, 31, 40))) << "the cut button makes way";
    EXPECT_NE(Shown().copy(171, 0, 20, 40),
              expected.copy(171, 0, 20, 40).convertToFormat(QImage::Format_RGB32))
        << "the overflow button shows";

    Place(192);
    EXPECT_EQ(Shown(), wide) << "widened again, the toolbar is as before";
}

TEST_F(ToolbarOverflowTest, HiddenButtonsAreNeitherDrawnNorHitAndTheMenuRunsThem)
{
    Place(150); // the overflow button takes x = 130 to 149; "movemode" at 120 would reach 152
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(100, 20), &Button(2));
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(125, 20), nullptr);
    // The overflow button is not in ButtonList, so a hit on it gives no button either.
    EXPECT_EQ(Middle->Toolbar->ToolbarButtonAt(140, 20), nullptr);
    EXPECT_EQ(Shown().pixelColor(125, 20), Background);
    EXPECT_FALSE(ShowsAButton(QRect(113, 0, 37, 40)));

    // Set up before the click, because the menu opens and the entry is picked while mouseClick()
    // runs; the results are read straight after it.
    test::PopupWatcher watcher(QStringLiteral("Select mode"));
    QTest::mouseClick(Middle->Toolbar, Qt::LeftButton, {}, QPoint(140, 20));
    EXPECT_EQ(watcher.Items, (QStringList{QStringLiteral("Move mode"), QStringLiteral("Select mode")}));
    ASSERT_EQ(watcher.Icons.size(), 2);
    // Each entry shows its button's picture as the toolbar would: the move mode is on.
    EXPECT_EQ(watcher.Icons[0].pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::blue));
    EXPECT_EQ(watcher.Icons[1].pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::red));
    // The picked entry really ran: the mode changed from move to select, although both buttons are
    // hidden.
    EXPECT_FALSE(Middle->Image2->MoveMode);
    EXPECT_TRUE(Button(4).Selected);
    EXPECT_FALSE(ShowsAButton(QRect(113, 0, 37, 40), true)) << "redrawing a hidden mode button draws nothing";
}

TEST_F(ToolbarOverflowTest, AFewPixelsWideTheOverflowButtonAloneReachesEveryCommand)
{
    Place(6);
    // Fatal, because a toolbar held at some larger minimum width would make the rest of the test
    // meaningless.
    ASSERT_EQ(Middle->Toolbar->width(), 6);
    EXPECT_FALSE(ShowsAButton(QRect(0, 0, 6, 40)));
    test::PopupWatcher watcher(QStringLiteral("Zoom in"));
    QTest::mouseClick(Middle->Toolbar, Qt::LeftButton, {}, QPoint(3, 20));
    EXPECT_EQ(watcher.Items, (QStringList{QStringLiteral("Zoom in"), QStringLiteral("Zoom out"),
                                          QStringLiteral("Actual size"), QStringLiteral("Move mode"),
                                          QStringLiteral("Select mode")}));
    // The picked "Zoom in" took the zoom from 1 to 2.
    EXPECT_EQ(Middle->Image2->Zoom, 2);

    // The right button still opens the button-set menu, not this one.
    test::PopupWatcher sets;
    QTest::mouseClick(Middle->Toolbar, Qt::RightButton, {}, QPoint(3, 20));
    EXPECT_EQ(sets.Items, QStringList{QStringLiteral("Default")});
}

TEST_F(ToolbarOverflowTest, TheOverflowButtonLightsUnderThePointerAndNamesItself)
{
    Place(150);
    const QRect more(130, 0, 20, 40);
    // The look at rest, which each later step is compared with.
    const QImage still = Shown().copy(more);
    QTest::mouseMove(Middle->Toolbar, QPoint(140, 20));
    EXPECT_TRUE(Middle->Toolbar->MoreHover);
    EXPECT_NE(Shown().copy(more), still);

    // Moves onto a real button, so the highlight has to pass from one to the other and not stay on
    // both.
    QTest::mouseMove(Middle->Toolbar, QPoint(100, 20));
    EXPECT_FALSE(Middle->Toolbar->MoreHover);
    EXPECT_TRUE(Button(2).MouseOver);
    EXPECT_EQ(Shown().copy(more), still);

    // Lit again first, so that leaving has something to clear.
    QTest::mouseMove(Middle->Toolbar, QPoint(140, 20));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Middle->Toolbar, &leave);
    EXPECT_FALSE(Middle->Toolbar->MoreHover);
    EXPECT_EQ(Shown().copy(more), still);

    QHelpEvent help(QEvent::ToolTip, QPoint(140, 20), Middle->Toolbar->mapToGlobal(QPoint(140, 20)));
    QCoreApplication::sendEvent(Middle->Toolbar, &help);
    EXPECT_EQ(QToolTip::text(), u"More commands");

    // Another application active: it fades with the buttons' inactive look.
    QTRY_COMPARE(OnScreen().copy(more), still);
    // The wait above lets the screen settle into the resting look. Without it, a leftover
    // highlight could differ from still and let the last check pass for the wrong reason.
    Middle->IsActive = false;
    Middle->Toolbar->RedrawButtons();
    // Read from the screen with no wait, so RedrawButtons() itself has to bring the overflow
    // button's new look there; a grab would paint it anew and prove nothing.
    EXPECT_NE(OnScreen().copy(more), still);
}

} // namespace
} // namespace orrelin
