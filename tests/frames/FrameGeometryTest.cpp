// SPDX-License-Identifier: MIT
#include "frames/FrameComposition.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <climits>

namespace orrelin {
namespace {

// One row of the table: where a button with this placement must begin in a bar of this width.
struct OriginCase {
    ButtonPlacement Placement;
    int Width;
    QPoint Expected;
};

// GoogleTest finds this by argument lookup and uses it to describe a failing row, so it has to
// stay in the namespace of OriginCase. Without it the row would be printed as raw bytes.
void PrintTo(const OriginCase &c, std::ostream *os)
{
    *os << "align " << c.Placement.Align << " x " << c.Placement.X << " y " << c.Placement.Y << " width "
        << c.Width;
}

class ButtonOriginTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(ButtonOriginTest, CountsFromTheAnchor)
{
    EXPECT_EQ(ButtonOriginFor(GetParam().Placement, GetParam().Width), GetParam().Expected);
}

// Code 2 adds X to the width, 400 - 20 = 380, and code 1 adds it to half the width, 400 / 2 - 9 =
// 191. Y passes through unchanged in each row. The last two rows have sums outside the range of
// int, 400 + INT_MAX and -1 + INT_MIN, and expect the nearest limit.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonOriginTest,
    ::testing::Values(OriginCase{{2, -20, 3}, 400, {380, 3}}, // from the right edge
                      OriginCase{{0, 7, 2}, 400, {7, 2}},     // from the left edge
                      OriginCase{{1, 0, 0}, 401, {200, 0}},   // the middle, truncated
                      OriginCase{{1, -9, 4}, 400, {191, 4}},
                      OriginCase{{1, 0, 0}, -401, {-200, 0}}, // truncated toward zero
                      OriginCase{{3, 5, 1}, 400, {5, 1}},     // unknown codes count as the left edge
                      OriginCase{{-1, 5, 1}, 400, {5, 1}}, OriginCase{{2, 0, -6}, 0, {0, -6}},
                      OriginCase{{2, INT_MAX, 0}, 400, {INT_MAX, 0}}, // no overflow
                      OriginCase{{2, INT_MIN, 0}, -1, {INT_MIN, 0}}));

// Rect holds percentages, while Bar and Expected are in pixels.
struct RectCase {
    PercentRect Rect;
    QSize Bar;
    QRectF Expected;
};

void PrintTo(const RectCase &c, std::ostream *os)
{
    *os << c.Rect.X << "," << c.Rect.Y << "," << c.Rect.Width << "," << c.Rect.Height << " in "
        << c.Bar.width() << "x" << c.Bar.height();
}

class CaptionRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(CaptionRectTest, TakesPercentagesOfTheBar)
{
    const QRectF r = CaptionLayoutRect(GetParam().Rect, GetParam().Bar.width(), GetParam().Bar.height());
    // Compared within a few units of the last place, because values such as 33 percent of 10 have
    // no exact binary form.
    EXPECT_DOUBLE_EQ(r.x(), GetParam().Expected.x());
    EXPECT_DOUBLE_EQ(r.y(), GetParam().Expected.y());
    EXPECT_DOUBLE_EQ(r.width(), GetParam().Expected.width());
    EXPECT_DOUBLE_EQ(r.height(), GetParam().Expected.height());
}

// Percentages are not limited to 0 to 100: -10 and 120 percent of a 200 wide bar give -20 and 240,
// running off both ends. Fractions are kept, so 4 percent of 32 is 1.28. An empty bar gives an
// empty rectangle.
INSTANTIATE_TEST_SUITE_P(Table, CaptionRectTest,
                         ::testing::Values(RectCase{{10, 0, 80, 100}, {400, 24}, {40, 0, 320, 24}},
                                           RectCase{{0, 0, 100, 100}, {311, 20}, {0, 0, 311, 20}},
                                           RectCase{{0, 4, 100, 100}, {656, 32}, {0, 1.28, 656, 32}},
                                           RectCase{{-10, 50, 120, 50}, {200, 30}, {-20, 15, 240, 15}},
                                           RectCase{{33, 0, 33, 100}, {10, 10}, {3.3, 0, 3.3, 10}},
                                           RectCase{{50, 50, 0, 0}, {0, 0}, {0, 0, 0, 0}}));

// Relies on the DejaVu Sans family being installed, as do the caption tests below.
TEST(CaptionFontTest, NeedsAnInstalledFamilyAndAPositiveSize)
{
    // The four style bits are set together, so this shows that each style can be switched on but
    // not which bit stands for which.
    const auto font = CaptionFont(QStringLiteral("dejavu sans"), 13, 1 | 2 | 4 | 8);
    ASSERT_TRUE(font.has_value()) << "families match without regard to case";
    EXPECT_EQ(font->pixelSize(), 13);
    EXPECT_TRUE(font->bold());
    EXPECT_TRUE(font->italic());
    EXPECT_TRUE(font->underline());
    EXPECT_TRUE(font->strikeOut());
    // QFont itself would quietly substitute another family for an unknown one. The empty result
    // lets a caller tell that the family is missing.
    EXPECT_FALSE(CaptionFont(QStringLiteral("No Such Font Family"), 13, 0).has_value());
    EXPECT_FALSE(CaptionFont(QString(), 13, 0).has_value());
    EXPECT_FALSE(CaptionFont(QStringLiteral("DejaVu Sans"), 0, 0).has_value());
    EXPECT_FALSE(CaptionFont(QStringLiteral("DejaVu Sans"), -5, 0).has_value());
}

class CaptionPathTest : public ::testing::Test {
protected:
    // value_or keeps the fixture from dereferencing an empty result when the family is missing.
    // The tests then run with the default font.
    QFont Font = CaptionFont(QStringLiteral("DejaVu Sans"), 20, 0).value_or(QFont());
    // Set away from the origin so that a path which ignored the rectangle's position would fail.
    // It spans 10 to 210 across and 10 to 70 down.
    QRectF Rect{10, 10, 200, 60};
};

// Goes through the nine pairs of codes, with 0 for near, 1 for centre and 2 for far, both across
// and down.
TEST_F(CaptionPathTest, AlignsTheLineNearCentreAndFarBothWays)
{
    const QFontMetricsF metrics(Font);
    for (int hor = 0; hor < 3; ++hor) {
        for (int ver = 0; ver < 3; ++ver) {
            // The M reaches cap height and the g goes below the baseline, so the outline's top and
            // bottom edges are known from the font's metrics.
            const QRectF text = CaptionPath(QStringLiteral("Mg"), Font, Rect, hor, ver).boundingRect();
            ASSERT_FALSE(text.isEmpty());
            EXPECT_TRUE(Rect.contains(text)) << hor << ver;
            const qreal expectedLeft = hor == 0   ? Rect.left()
                                       : hor == 1 ? Rect.center().x() - text.width() / 2
                                                  : Rect.right() - text.width();
            // The tolerance covers the space a font leaves beside its glyphs, which belongs to the
            // line but not to the outline.
            EXPECT_NEAR(text.left(), expectedLeft, 3) << hor << ver;
            // The line box is the font's height; the outline lies between cap height and descent.
            const qreal lineTop = ver == 0   ? Rect.top()
                                  : ver == 1 ? Rect.center().y() - metrics.lineSpacing() / 2
                                             : Rect.bottom() - metrics.lineSpacing();
            // The baseline lies one ascent below the line's top, and the M rises one cap height
            // above the baseline.
            EXPECT_NEAR(text.top(), lineTop + metrics.ascent() - metrics.capHeight(), 1.5) << hor << ver;
        }
    }
}

TEST_F(CaptionPathTest, OtherAlignmentCodesCountAsNear)
{
    EXPECT_EQ(CaptionPath(QStringLiteral("Mg"), Font, Rect, 7, -1).boundingRect(),
              CaptionPath(QStringLiteral("Mg"), Font, Rect, 0, 0).boundingRect());
}

TEST_F(CaptionPathTest, WrapsToTheRectangleWidth)
{
    const QString text = QStringLiteral("Harbour at dusk over the water");
    const QRectF oneLine = CaptionPath(text, Font, QRectF(0, 0, 1000, 200), 0, 0).boundingRect();
    const QRectF wrapped = CaptionPath(text, Font, QRectF(0, 0, 120, 200), 0, 0).boundingRect();
    EXPECT_LE(wrapped.right(), 120);
    // The single line's outline is the measure. More than twice its height means the text really
    // was broken, and not just placed lower.
    EXPECT_GT(wrapped.height(), 2 * oneLine.height());
    // A word longer than the line breaks inside.
    EXPECT_LE(CaptionPath(QStringLiteral("Wwwwwwwwwwwwwwwwww"), Font, QRectF(0, 0, 50, 200), 0, 0)
                  .boundingRect()
                  .right(),
              50);
}

// A zero-sized rectangle acts as a point: centring puts the line's middle at 300, and the missing
// width must not force a break after each word.
TEST_F(CaptionPathTest, ARectangleWithoutExtentDoesNotWrapAndAlignsAtItsEdge)
{
    const QString text = QStringLiteral("Harbour at dusk");
    const QRectF single = CaptionPath(text, Font, QRectF(0, 0, 1000, 100), 0, 0).boundingRect();
    const QRectF centred = CaptionPath(text, Font, QRectF(300, 50, 0, 0), 1, 1).boundingRect();
    EXPECT_NEAR(centred.height(), single.height(), 0.5) << "one line";
    EXPECT_NEAR(centred.center().x(), 300, 3);
    EXPECT_TRUE(CaptionPath(QString(), Font, Rect, 1, 1).isEmpty());
}

// None of the letters in ace goes below the baseline, so anything well below the plain outline's
// bottom has to be the underline.
TEST_F(CaptionPathTest, UnderlineAddsToTheOutline)
{
    QFont underlined = Font;
    underlined.setUnderline(true);
    const QRectF plain = CaptionPath(QStringLiteral("ace"), Font, Rect, 0, 0).boundingRect();
    const QRectF lined = CaptionPath(QStringLiteral("ace"), underlined, Rect, 0, 0).boundingRect();
    EXPECT_GT(lined.bottom(), plain.bottom() + 1);
}

// Each case is checked by what would be painted, which is the path cut to its clip, and not by the
// path alone. The vertical code is 1, centred, throughout.
TEST_F(CaptionPathTest, ACaptionThatFitsIsLaidOutAsBeforeAndOneThatDoesNotIsShortened)
{
    const QString title = QStringLiteral("Harbour at dusk over the water");
    const struct {
        const char *Name;
        QString Text;
        QRectF Rect;
        QSize Bar;
        // In the bar's coordinates. A button matters only where it shares rows with the caption:
        // one starting at row 16 leaves a caption in rows 0 to 14 alone. In the middle case,
        // buttons from 60 to 120 in a 200 wide bar leave 60 on the left and 80 on the right.
        std::vector<QRect> Buttons;
        int HorAlign;
        bool Whole; // laid out exactly as CaptionPath lays it out
    } cases[] = {
        {"fits beside the buttons",
         QStringLiteral("Orrelin"),
         {0, 0, 400, 30},
         {400, 30},
         {{340, 6, 56, 18}},
         1,
         true},
        {"buttons below the caption's rows", title, {0, 0, 400, 15}, {400, 30}, {{0, 16, 400, 10}}, 0, true},
        {"runs under buttons on the right", title, {0, 0, 200, 30}, {200, 30}, {{120, 6, 76, 18}}, 1, false},
        {"runs under buttons on the left", title, {0, 0, 196, 30}, {200, 30}, {{4, 6, 76, 18}}, 2, false},
        {"buttons in the middle leave the wider side",
         title,
         {0, 0, 200, 30},
         {200, 30},
         {{60, 6, 60, 18}},
         0,
         false},
        {"wider than its rectangle, it would wrap", title, {0, 0, 120, 200}, {120, 200}, {}, 0, false},
        {"a rectangle running off the bar",
         QStringLiteral("Orrelin"),
         {150, 0, 200, 30},
         {200, 30},
         {},
         2,
         false},
        {"no room for even the ellipsis", title, {0, 0, 30, 30}, {30, 30}, {{2, 0, 26, 30}}, 1, false},
    };
    const QFontMetricsF metrics(Font);
    for (const auto &c : cases) {
        const FittedCaption fitted = FitCaption(c.Text, Font, c.Rect, c.Bar, c.Buttons, c.HorAlign, 1);
        const QRectF ink = fitted.Path.boundingRect() & fitted.Clip;
        // An empty clip is accepted first, because QRectF::contains answers false for a null
        // rectangle.
        EXPECT_TRUE(fitted.Clip.isEmpty() || QRectF(QPointF(0, 0), QSizeF(c.Bar)).contains(fitted.Clip))
            << c.Name;
        for (const QRect &button : c.Buttons)
            EXPECT_FALSE(ink.intersects(QRectF(button))) << c.Name;
        if (c.Whole) {
            EXPECT_EQ(fitted.Text, c.Text) << c.Name;
            // Paths are compared element by element, so a caption that fits must not shift even by
            // a fraction.
            EXPECT_EQ(fitted.Path, CaptionPath(c.Text, Font, c.Rect, c.HorAlign, 1)) << c.Name;
            EXPECT_EQ(fitted.Clip, c.Rect & QRectF(QPointF(0, 0), QSizeF(c.Bar))) << c.Name;
            continue;
        }
        // One line whose end is an ellipsis, whole within its clip.
        if (fitted.Text.isEmpty()) {
            // With a button from 2 to 28 in a bar 30 wide, just 2 pixels remain on each side. An
            // empty text must then come with an empty path.
            EXPECT_TRUE(fitted.Path.isEmpty()) << c.Name;
            continue;
        }
        // Text that stays whole is allowed too, since a caption may fit into the room left for it
        // once it has moved.
        EXPECT_TRUE(fitted.Text.endsWith(u'…') || fitted.Text == c.Text) << c.Name;
        EXPECT_TRUE(fitted.Clip.contains(fitted.Path.boundingRect())) << c.Name;
        // No taller than one line, so the text was shortened and not wrapped.
        EXPECT_LE(fitted.Path.boundingRect().height(), metrics.height()) << c.Name;
    }
}

TEST_F(CaptionPathTest, AShortenedCaptionTakesTheWidestRoomAndItsAlignmentThere)
{
    const QString title = QStringLiteral("Harbour at dusk over the water");
    // Buttons from 120 on: the caption keeps 4 pixels clear of them, centred in what is left.
    const FittedCaption right = FitCaption(title, Font, {0, 0, 200, 30}, {200, 30}, {{120, 6, 76, 18}}, 1, 1);
    EXPECT_EQ(right.Clip, QRectF(0, 0, 116, 30));
    EXPECT_TRUE(right.Text.endsWith(u'…'));
    // The middle of the 116 pixels that are left, not of the 200 wide rectangle, where it would be
    // 100.
    EXPECT_NEAR(right.Path.boundingRect().center().x(), 58, 3);
    // Buttons at the left edge: far alignment puts it at the rectangle's right end.
    const FittedCaption left = FitCaption(title, Font, {0, 0, 196, 30}, {200, 30}, {{4, 6, 76, 18}}, 2, 1);
    // The buttons end at 4 + 76 = 80, so with the 4 pixels kept clear the room starts at 84. Up to
    // the rectangle's end at 196 that is 112 wide.
    EXPECT_EQ(left.Clip, QRectF(84, 0, 112, 30));
    EXPECT_NEAR(left.Path.boundingRect().right(), 196, 3);
    // A short caption that only stood in the buttons' way moves without being shortened.
    const FittedCaption moved =
        FitCaption(QStringLiteral("Orrelin"), Font, {0, 0, 200, 30}, {200, 30}, {{90, 6, 106, 18}}, 1, 1);
    EXPECT_EQ(moved.Text, u"Orrelin");
    // 90 - 4 = 86 is where the room ends.
    EXPECT_LE(moved.Path.boundingRect().right(), 86);
}

} // namespace
} // namespace orrelin
