// SPDX-License-Identifier: MIT
// The middle window's side of the toolbar: loading and switching the button set, and what the
// toolbar asks of the window.
#include "app/ViewerCommands.h"
#include "app/frmMiddle.h"
#include "platform/FolderMenu.h"
#include "platform/Paths.h"
#include "skin/SkinThreads.h"
#include "toolbar/ButtonSet.h"
#include "toolbar/ToolbarPanel.h"
#include "view/PicturePanel.h"

#include <QtConcurrent/QtConcurrentRun>

namespace orrelin {

void TfrmMiddle::LoadButtonSet()
{
    ApplyButtonSet(*ReadButtonSet(FindInFolder(Start.ProgramFolder, ButtonSetDir)));
}

void TfrmMiddle::ApplyButtonSet(const ButtonSet &set)
{
    if (set.ToolbarHeight)
        SetToolbarHeight(*set.ToolbarHeight);
    Toolbar->ApplyButtonSet(set, Image2->MoveMode);
}

void TfrmMiddle::SwitchButtonSet(const QString &buttonSetDir)
{
    // A read asked for earlier runs to its end on its own; its set is dropped.
    PendingButtonSet = std::make_unique<QFutureWatcher<std::shared_ptr<const ButtonSet>>>();
    auto *watcher = PendingButtonSet.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, buttonSetDir] {
        if (watcher != PendingButtonSet.get())
            return;
        const std::shared_ptr<const ButtonSet> set = watcher->result();
        // Gone after this turn of the event loop: the watcher is still reporting.
        PendingButtonSet.release()->deleteLater();
        ButtonSetDir = buttonSetDir;
        ApplyButtonSet(*set);
        Toolbar->update();
    });
    watcher->setFuture(QtConcurrent::run(&SkinThreads(), [programFolder = Start.ProgramFolder, buttonSetDir] {
        return ReadButtonSet(FindInFolder(programFolder, buttonSetDir));
    }));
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
    SwitchButtonSet(QStringLiteral("Buttons\\") + folder);
}

} // namespace orrelin
