// SPDX-License-Identifier: MIT
#include "ButtonSetFixture.h"
#include "toolbar/ButtonSet.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace orrelin {
namespace {

using test::ButtonSection;
using test::WriteButtonSet;

// The colour at the middle of a picture; invalid for the empty picture.
QColor Middle(const QImage &picture)
{
    // The guard is needed because an empty picture has no pixel to ask for. An invalid QColor
    // compares equal to another one, so tests can expect QColor() for "empty".
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

TEST(ButtonSetValueTest, ReadsTheDescribedButtonsWithTheirPictures)
{
    // Each row starts from a complete set with the pictures for next and prev, and Change then
    // damages or renames one thing.
    const struct {
        const char *Name;
        QByteArray Ini;
        std::function<void(const QString &folder)> Change; // what happens to the folder after writing
        // Without a value the set says nothing about the height. That differs from 0, which a set
        // can ask for, and text such as 40px counts as not given rather than as 40.
        std::optional<int> ToolbarHeight;
        std::size_t Buttons;
        QColor Normal; // the first button's normal picture, invalid when empty
    } cases[] = {
        {"whole",
         "[Main]\nNumOfButtons=2\nToolbarHeight=40\n" + ButtonSection(0, QStringLiteral("next"), 4, 5) +
             ButtonSection(1, QStringLiteral("prev"), 40, 5),
         [](const QString &) {}, 40, 2, QColor(255, 0, 0)},
        {"no toolbar height", "[Main]\nNumOfButtons=1\n" + ButtonSection(0, QStringLiteral("next"), 0, 0),
         [](const QString &) {}, std::nullopt, 1, QColor(255, 0, 0)},
        {"a toolbar height that is no number",
         "[Main]\nNumOfButtons=1\nToolbarHeight=40px\n" + ButtonSection(0, QStringLiteral("next"), 0, 0),
         [](const QString &) {}, std::nullopt, 1, QColor(255, 0, 0)},
        {"a toolbar height of 0", "[Main]\nToolbarHeight=0\n", [](const QString &) {}, 0, 0, QColor()},
        {"a missing picture", "[Main]\nNumOfButtons=1\n" + ButtonSection(0, QStringLiteral("next"), 0, 0),
         [](const QString &folder) { QFile::remove(folder + QStringLiteral("/next_normal.png")); },
         std::nullopt, 1, QColor()},
        {"a broken picture", "[Main]\nNumOfButtons=1\n" + ButtonSection(0, QStringLiteral("next"), 0, 0),
         [](const QString &folder) {
             // The file exists and has the right name but cannot be decoded, which must give the
             // same result as a missing one: the button stays, its picture is empty.
             test::WriteFile(folder + QStringLiteral("/next_normal.png"), "not a picture");
         },
         std::nullopt, 1, QColor()},
        {"a picture named in another case",
         "[Main]\nNumOfButtons=1\n" + ButtonSection(0, QStringLiteral("next"), 0, 0),
         [](const QString &folder) {
             // The section still asks for the lower-case name, so the picture is found only by a
             // search that ignores case.
             QDir(folder).rename(QStringLiteral("next_normal.png"), QStringLiteral("NEXT_Normal.PNG"));
         },
         std::nullopt, 1, QColor(255, 0, 0)},
        {"a description named in another case",
         "[Main]\nNumOfButtons=1\nToolbarHeight=30\n" + ButtonSection(0, QStringLiteral("next"), 0, 0),
         [](const QString &folder) {
             // Both the height and the button must come through, which shows that the renamed
             // description was really read.
             QDir(folder).rename(QStringLiteral("values.ini"), QStringLiteral("VALUES.INI"));
         },
         30, 1, QColor(255, 0, 0)},
        {"no description", "",
         [](const QString &folder) { QFile::remove(folder + QStringLiteral("/values.ini")); }, std::nullopt,
         0, QColor()},
        {"more declared than described",
         "[Main]\nNumOfButtons=2147483647\n" + ButtonSection(7, QStringLiteral("next"), 0, 0),
         [](const QString &) {}, std::nullopt, 1, QColor(255, 0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QTemporaryDir dir;
        const QString folder = WriteButtonSet(dir.filePath(QStringLiteral("Set")), c.Ini,
                                              {QStringLiteral("next"), QStringLiteral("prev")});
        // Has to run between writing and reading, since ReadButtonSet takes the folder as it finds
        // it.
        c.Change(folder);
        const std::shared_ptr<const ButtonSet> set = ReadButtonSet(folder);
        EXPECT_EQ(set->ToolbarHeight, c.ToolbarHeight);
        // An assertion, not an expectation, because the checks below index the list.
        ASSERT_EQ(set->Buttons.size(), c.Buttons);
        if (c.Buttons == 0)
            continue;
        // Index 0 is the first button described, not section 0: in the last row it is Button-7.
        EXPECT_EQ(Middle(set->Buttons[0].NormalImage), c.Normal);
        // The rows that damage a file touch just the normal picture, so the other three must be
        // intact; one unreadable picture does not empty the rest.
        EXPECT_EQ(Middle(set->Buttons[0].MouseOverImage), QColor(0, 255, 0));
        EXPECT_EQ(Middle(set->Buttons[0].InactiveImage), QColor(128, 128, 128));
        EXPECT_EQ(Middle(set->Buttons[0].SelectedImage), QColor(0, 0, 255));
        EXPECT_EQ(set->Buttons[0].Action, u"next");
    }
}

TEST(ButtonSetValueTest, ButtonsTakeTheirSectionsValuesInOrder)
{
    const QTemporaryDir dir;
    // Button-2 is written ahead of Button-0 and there is no Button-1. The list must follow the
    // section numbers, not the order in the file, and close the gap.
    const QString folder =
        WriteButtonSet(dir.filePath(QStringLiteral("Set")),
                       "[Main]\nNumOfButtons=3\n" + ButtonSection(2, QStringLiteral("prev"), 40, 6, 20, 10) +
                           "[Button-0]\nAction=Open\nX=3\n",
                       {QStringLiteral("prev")});
    const std::shared_ptr<const ButtonSet> set = ReadButtonSet(folder);
    ASSERT_EQ(set->Buttons.size(), 2u);
    const ButtonDescription &open = set->Buttons[0];
    EXPECT_EQ(open.Action, u"Open");
    // Just X = 3 was given; Y falls back to 0 and both sides to 32.
    EXPECT_EQ(QRect(open.X, open.Y, open.Width, open.Height), QRect(3, 0, 32, 32)) << "the defaults";
    EXPECT_TRUE(open.NormalImage.isNull());
    const ButtonDescription &prev = set->Buttons[1];
    EXPECT_EQ(QRect(prev.X, prev.Y, prev.Width, prev.Height), QRect(40, 6, 20, 10));
}

// Inside the tests of this class Middle is the window inherited from the fixture. It hides this
// file's function of the same name, which is why the test below reads a pixel directly.
class ButtonSetSwitchTest : public test::GroupTest {};

// A click only asks for a switch; the set is read and put in use later, once the events have been
// handled. The two sets differ in count, height and actions, so the checks at the end can tell
// which one arrived.
TEST_F(ButtonSetSwitchTest, ASwitchKeepsTheSetInUseUntilTheNewOneIsReadAndTheLastAskedWins)
{
    WriteButtonSet(Folder.File(QStringLiteral("Buttons/First")),
                   "[Main]\nNumOfButtons=1\nToolbarHeight=30\n" +
                       ButtonSection(0, QStringLiteral("next"), 0, 0),
                   {QStringLiteral("next")});
    WriteButtonSet(Folder.File(QStringLiteral("Buttons/Second")),
                   "[Main]\nNumOfButtons=2\nToolbarHeight=44\n" +
                       ButtonSection(0, QStringLiteral("prev"), 0, 0) +
                       ButtonSection(1, QStringLiteral("open"), 40, 0),
                   {QStringLiteral("prev"), QStringLiteral("open")});
    // Remembered before the clicks, to show that asking for a set does not change the height yet.
    const int height = Middle->ToolbarHeight();
    Middle->DUMMYITEM1Click(QStringLiteral("First"));
    // Follows at once, with no event handling in between, so the first request is still open when
    // the second one replaces it.
    Middle->DUMMYITEM1Click(QStringLiteral("Second"));
    EXPECT_TRUE(Middle->ButtonSetSwitching());
    EXPECT_EQ(Middle->ButtonSetDir, u"Buttons/Default") << "in use until the new one is read";
    // No button may appear early, not even those of First.
    EXPECT_TRUE(Middle->Toolbar->ButtonList.empty());
    EXPECT_EQ(Middle->ToolbarHeight(), height);

    // Lets the pending switches finish. Reading ButtonList before this point would show the old
    // state.
    ASSERT_TRUE(test::WaitForSwitches(*Middle));
    // The folder name changes together with the buttons and the height, and it keeps the backslash
    // form the menu entry produces.
    EXPECT_EQ(Middle->ButtonSetDir, u"Buttons\\Second");
    ASSERT_EQ(Middle->Toolbar->ButtonList.size(), 2u);
    EXPECT_EQ(Middle->Toolbar->ButtonList[0]->Action, u"prev");
    EXPECT_EQ(Middle->Toolbar->ButtonList[1]->Action, u"open");
    // 44 belongs to Second; 30 would mean that the earlier request had won.
    EXPECT_EQ(Middle->ToolbarHeight(), 44);
    EXPECT_EQ(Middle->Toolbar->ButtonList[0]->NormalImage.pixelColor(16, 16), QColor(255, 0, 0));
}

} // namespace
} // namespace orrelin
