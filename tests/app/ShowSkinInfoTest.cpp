// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "skin/SkinInfo.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Starts the program on a folder of its own with a chosen values.ini, asks for the skin
// information and compares the one message box that comes up with the expected text.
TEST(SkinInfoTest, ShowsNameAuthorAndNotesOfTheSkinInUse)
{
    const test::ProgramFolder folder;
    // A key that is absent counts as empty text, so the second case is left with the bare frame
    // around name, author and notes. The third shows that section and key names match in any
    // letter case and that markup is kept as typed.
    const struct {
        const char *Ini;
        const char *Expected;
    } cases[] = {
        {"[general]\nname=Night\nauthor=Lamplighter\nnotes=Dark frames\n",
         "Night by Lamplighter\n\nNotes:\nDark frames"},
        {"[top]\nHeight=20\n", " by \n\nNotes:\n"},
        {"[GENERAL]\nNAME=<b>Bold</b>\n", "<b>Bold</b> by \n\nNotes:\n"},
    };
    for (const auto &c : cases) {
        test::WriteFile(folder.File(QStringLiteral("Skins/Default/values.ini")), c.Ini);
        const auto middle = folder.Start();
        // A new catcher in each round keeps the count at this round's box.
        test::MessageBoxCatcher boxes;
        middle->ShowSkinInfo();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Title, u"Skin Info");
        EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Information);
        EXPECT_EQ(boxes.Boxes()[0].Text, QString::fromUtf8(c.Expected));
    }
}

TEST(SkinInfoTest, AMissingFolderShowsEmptyInformation)
{
    const test::ProgramFolder folder;
    const auto middle = folder.Start();
    // The folder is changed after the start, so only the reading done for the message meets the
    // missing skin.
    middle->SkinDir = QStringLiteral("Skins\\Gone");
    test::MessageBoxCatcher boxes;
    middle->ShowSkinInfo();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, u" by \n\nNotes:\n");
}

} // namespace
} // namespace orrelin
