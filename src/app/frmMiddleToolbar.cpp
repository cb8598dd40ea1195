// SPDX-License-Identifier: MIT
// The middle window's side of the toolbar: loading and switching the button set, and what the
// toolbar asks of the window.
#include "app/ViewerCommands.h"
#include "app/frmMiddle.h"
#include "platform/FolderMenu.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "toolbar/ToolbarPanel.h"

namespace orrelin {

void TfrmMiddle::LoadButtonSet()
{
    const IniFile ini(
        FindInFolder(FindInFolder(Start.ProgramFolder, ButtonSetDir), QStringLiteral("values.ini")));
    SetToolbarHeight(Toolbar->LoadButtonSet(ini, MoveMode, ToolbarHeight()));
}

void TfrmMiddle::DrawButtonAtOnce(const TSkinButton &button)
{
    Toolbar->DrawButtonAtOnce(button);
}

QString TfrmMiddle::CommandTitle(const QString &action) const
{
    return orrelin::CommandTitle(action);
}

void TfrmMiddle::ShowButtonSetMenu()
{
    if (const auto folder = ChooseFolderAtCursor(
            ListSubfolders(FindInFolder(Start.ProgramFolder, QStringLiteral("Buttons")))))
        DUMMYITEM1Click(*folder);
}

void TfrmMiddle::DUMMYITEM1Click(const QString &folder)
{
    ButtonSetDir = QStringLiteral("Buttons\\") + folder;
    LoadButtonSet();
    Toolbar->update();
}

} // namespace orrelin
