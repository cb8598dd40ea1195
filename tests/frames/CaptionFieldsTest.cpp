// SPDX-License-Identifier: MIT
#include "frames/CaptionFields.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Tests the caption text without any window: filling a caption's fields from the facts about a
// picture, telling whether a caption names the picture's place, and working out the zoom
// percentage to show. Idle is the text FillCaption falls back to when a caption names a field and
// there is no picture. The three functions are called with plain values, so each test is a table
// of inputs and expected results.
const QString Idle = QStringLiteral("Orrelin");

CaptionFacts Photo()
{
    CaptionFacts facts;
    // The name has braces of its own, which have to come through as written when it is put into a
    // caption.
    facts.Name = QStringLiteral("beach {1}.jpg");
    facts.Index = 3;
    facts.Count = 12;
    facts.Size = QSize(4000, 3000);
    facts.ZoomPercent = 25;
    return facts;
}

TEST(CaptionFieldsTest, FieldsAreFilledFromTheFactsAndEverythingElseStaysAsWritten)
{
    CaptionFacts edited = Photo();
    edited.Edited = true;
    // An index and a count of 0 mean that the place is not known, and each is shown as a question
    // mark.
    CaptionFacts unplaced = Photo();
    unplaced.Index = 0;
    unplaced.Count = 0;
    // Doubled braces are taken in pairs from the left: in "{{{name}}}" the first two give "{",
    // then comes the field, and the last two give "}". In "{x{name}}" the second brace starts a
    // field of its own, so "{x" and the final brace stay as text. {edited} is a field even where
    // it would fill in nothing, so without a picture it brings the idle text.
    const struct {
        const char *Text;
        std::optional<CaptionFacts> Facts;
        const char *Expected;
    } cases[] = {
        {"Orrelin", Photo(), "Orrelin"},
        {"Orrelin", std::nullopt, "Orrelin"},
        {"", Photo(), ""},
        {"{name} ({index}/{count}) \u2014 Orrelin", Photo(), "beach {1}.jpg (3/12) \u2014 Orrelin"},
        {"{width} x {height} at {zoom}%", Photo(), "4000 x 3000 at 25%"},
        {"{edited}{name}", Photo(), "beach {1}.jpg"},
        {"{edited}{name}", edited, "\u2022beach {1}.jpg"},
        {"{index}/{count}", unplaced, "?/?"},
        // Braces: doubled ones give one, a field's name is matched exactly, unknown ones stay.
        {"{{name}}", Photo(), "{name}"},
        {"{{{name}}}", Photo(), "{beach {1}.jpg}"},
        {"{Name} {nam e} {} {name", Photo(), "{Name} {nam e} {} {name"},
        {"a } b { c", Photo(), "a } b { c"},
        {"{{}}", std::nullopt, "{}"},
        {"{x{name}}", Photo(), "{xbeach {1}.jpg}"},
        // Without a picture a caption naming a field gives the idle text; one that names none
        // is filled as ever.
        {"{name} ({index}/{count})", std::nullopt, "Orrelin"},
        {"{edited}", std::nullopt, "Orrelin"},
        {"{{name}} {unknown}", std::nullopt, "{name} {unknown}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FillCaption(QString::fromUtf8(c.Text), c.Facts, Idle), QString::fromUtf8(c.Expected))
            << c.Text;
}

TEST(CaptionFieldsTest, OnlyIndexAndCountNameThePlace)
{
    // The same matching rules apply as when filling: a field in doubled braces is plain text, and
    // "{Index}" with a capital is no field.
    const struct {
        const char *Text;
        bool Place;
    } cases[] = {
        {"{name} ({index}/{count})", true},
        {"{count} pictures", true},
        {"{name} {zoom}%", false},
        {"{{index}}", false},
        {"{Index}", false},
        {"Orrelin", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CaptionNamesPlace(QString::fromUtf8(c.Text)), c.Place) << c.Text;
}

TEST(CaptionFieldsTest, ZoomIsPanelPixelsPerPixelOfThePicturesOwnSize)
{
    // The result is the smaller of panel / source across and down, times the picture's size over
    // its own size. For the reduced copy that is 500 / 1000 * 1000 / 4000 = 0.125, and 12.5
    // percent rounds up to 13. An empty panel, source or picture gives 0, and the last case, about
    // 1e20 percent, has to be limited before it becomes an int, as converting a double beyond the
    // int range is undefined.
    const struct {
        const char *Case;
        QSize Panel;
        QRectF Source;
        QSize Picture;
        QSize Own;
        int Expected;
    } cases[] = {
        {"fitted at half", {400, 300}, {0, 0, 800, 600}, {800, 600}, {800, 600}, 50},
        {"at its own pixels", {400, 300}, {200, 150, 400, 300}, {800, 600}, {800, 600}, 100},
        {"enlarged", {800, 600}, {0, 0, 200, 150}, {200, 150}, {200, 150}, 400},
        {"a reduced copy of a large photo", {500, 375}, {0, 0, 1000, 750}, {1000, 750}, {4000, 3000}, 13},
        {"stretched: the smaller scale", {800, 300}, {0, 0, 800, 600}, {800, 600}, {800, 600}, 50},
        {"a third, rounded", {100, 100}, {0, 0, 300, 300}, {300, 300}, {300, 300}, 33},
        {"an empty panel", {0, 300}, {0, 0, 800, 600}, {800, 600}, {800, 600}, 0},
        {"no source", {400, 300}, {}, {800, 600}, {800, 600}, 0},
        {"no picture", {400, 300}, {0, 0, 800, 600}, {}, {800, 600}, 0},
        {"a huge enlargement stops at the int range",
         {1 << 30, 1 << 30},
         {0, 0, 1e-9, 1e-9},
         {1, 1},
         {1, 1},
         INT_MAX},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShownZoomPercent(c.Panel, c.Source, c.Picture, c.Own), c.Expected) << c.Case;
}

} // namespace
} // namespace orrelin
