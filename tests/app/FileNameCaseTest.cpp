// SPDX-License-Identifier: MIT
// Skins and button sets come from systems that ignore case; every file of theirs is found
// whatever case its name or the settings use.
#include "ButtonSetFixture.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmTop.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Starts the program on folders whose file and folder names differ in case from the settings or
// from the usual names, and checks that skins, button sets and menus still load. Each test lays
// out its files first, changes names on disk where needed, and only then calls Start, which reads
// them. These values are written as a skin's description; the tests recognise the skin by its
// window colour and its information text.
const QByteArray SkinValues =
    "[general]\nname=Dusk\nauthor=Us\nnotes=n\n[bg]\nColorR=10\nColorG=20\nColorB=30\n";
// A set with one button and a toolbar height of 40, the two values the tests read back to see that
// this description was used.
const QByteArray OneButton =
    "[Main]\nNumOfButtons=1\nToolbarHeight=40\n" + test::ButtonSection(0, "next", 0, 0);

// Renames the last component of relative (inside the program folder) to newName.
void Rename(const test::ProgramFolder &folder, const QString &relative, const QString &newName)
{
    const QString from = folder.File(relative);
    // Only the last component changes and the parent path stays as it is, so this serves for files
    // and for whole folders alike.
    const QString to = QFileInfo(from).absolutePath() + u'/' + newName;
    // The cases with exact names pass the name the file already has, and there is nothing to
    // rename then.
    if (to == from)
        return;
    ASSERT_TRUE(QDir().rename(from, to)) << from.toStdString() << " -> " << to.toStdString();
}

TEST(FileNameCaseTest, SkinFilesAreFoundInAnyCase)
{
    // The folder on disk stays Skins/Default in each case; what varies is the description file's
    // name and the way the settings spell the path, twice with a backslash as separator.
    const struct {
        const char *Name;
        const char *ValuesName; // what the skin's description file is called
        const char *SkinDir;    // the settings' [Skin] Dir
    } cases[] = {
        {"ExactNames", "values.ini", "Skins/Default"},
        {"UpperCaseValues", "VALUES.INI", "Skins/Default"},
        {"LowerCaseSetting", "values.ini", "skins\\default"},
        {"BothOtherCase", "Values.Ini", "SKINS\\DEFAULT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new program folder for each case, so that a file left by an earlier case cannot be the
        // one that is found.
        const test::ProgramFolder folder;
        test::WriteFile(folder.File(QStringLiteral("Skins/Default/") + QString::fromLatin1(c.ValuesName)),
                        SkinValues);
        test::WriteFile(folder.SettingsPath(), QByteArray("[Skin]\nDir=") + c.SkinDir + "\n");
        const auto middle = folder.Start();
        // LoadSkin read the colour; Skin Info reads the names.
        EXPECT_EQ(middle->WindowColor(), QColor(10, 20, 30));
        // Has to exist before ShowSkinInfo is called, since it catches the message box that call
        // brings up.
        test::MessageBoxCatcher boxes;
        middle->ShowSkinInfo();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, u"Dusk by Us\n\nNotes:\nn");
    }
}

TEST(FileNameCaseTest, ButtonSetFilesAreFoundInAnyCase)
{
    const struct {
        const char *Name;
        const char *ValuesName;
        const char *PictureName; // the normal picture as the file system names it
        const char *ButtonsDir;  // the settings' [Buttons] Dir
    } cases[] = {
        {"ExactNames", "values.ini", "next_normal.png", "Buttons/Default"},
        {"UpperCaseValues", "VALUES.INI", "next_normal.png", "Buttons/Default"},
        {"PictureInOtherCase", "values.ini", "Next_Normal.PNG", "Buttons/Default"},
        {"LowerCaseSetting", "values.ini", "next_normal.png", "buttons\\default"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const test::ProgramFolder folder;
        // Written under the usual names first and renamed after, because the helper decides the
        // file names itself.
        test::WriteButtonSet(folder.File(QStringLiteral("Buttons/Default")), OneButton,
                             {QStringLiteral("next")});
        Rename(folder, QStringLiteral("Buttons/Default/values.ini"), QString::fromLatin1(c.ValuesName));
        if (QString::fromLatin1(c.PictureName) != u"next_normal.png")
            Rename(folder, QStringLiteral("Buttons/Default/next_normal.png"),
                   QString::fromLatin1(c.PictureName));
        test::WriteFile(folder.SettingsPath(), QByteArray("[Buttons]\nDir=") + c.ButtonsDir + "\n");
        const auto middle = folder.Start();
        // An assertion that ends the test, as the first button is used below and an empty list has
        // none.
        ASSERT_EQ(middle->Toolbar->ButtonList.size(), 1u);
        EXPECT_EQ(middle->ToolbarHeight(), 40);
        // The button count comes from the description file alone; a picture that is not null shows
        // that the image file was found too.
        EXPECT_FALSE(middle->Toolbar->ButtonList[0]->NormalImage.isNull());
    }
}

TEST(FileNameCaseTest, MenusListFoldersWhoseParentIsNamedInOtherCase)
{
    const test::ProgramFolder folder;
    test::WriteButtonSet(folder.File(QStringLiteral("Buttons/Small")), OneButton, {QStringLiteral("next")});
    // The parent is renamed after its contents are written, so the set now lies in buttons/Small
    // while the program looks for Buttons.
    Rename(folder, QStringLiteral("Buttons"), QStringLiteral("buttons"));
    test::WriteFile(folder.File(QStringLiteral("Skins/Night/values.ini")), SkinValues);
    Rename(folder, QStringLiteral("Skins"), QStringLiteral("SKINS"));
    const auto middle = folder.Start();
    middle->Show();

    {
        // Created before the click, to pick "Small" from the menu the click opens. Seen stays
        // without a value if no menu came up.
        test::PopupWatcher chooser(QStringLiteral("Small"));
        middle->Toolbar->ToolbarMouseUp(Qt::RightButton, 1, 1);
        ASSERT_TRUE(chooser.Seen.has_value());
    }
    // The choice is carried out by a switch that may end later, so the new set is read only after
    // the wait.
    ASSERT_TRUE(test::WaitForSwitches(*middle));
    EXPECT_EQ(middle->Toolbar->ButtonSetDir, u"Buttons\\Small");
    EXPECT_EQ(middle->Toolbar->ButtonList.size(), 1u);

    test::MessageBoxCatcher boxes; // choosing a skin shows its information
    {
        test::PopupWatcher chooser(QStringLiteral("Night"));
        middle->frmTop->ShowSkinMenu();
        ASSERT_TRUE(chooser.Seen.has_value());
    }
    ASSERT_TRUE(test::WaitForSwitches(*middle));
    // The setting keeps the usual spelling with a backslash, although the folder on disk is named
    // SKINS.
    EXPECT_EQ(middle->SkinDir, u"Skins\\Night");
    EXPECT_EQ(middle->WindowColor(), QColor(10, 20, 30));
}

} // namespace
} // namespace orrelin
