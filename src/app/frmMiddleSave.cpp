// SPDX-License-Identifier: MIT
// Save As: the picture as shown, written where the user chooses.
#include "app/frmMiddle.h"
#include "desktop/SaveDialog.h"
#include "picture/PictureSave.h"
#include "picture/PictureThreads.h"
#include "platform/Paths.h"
#include "view/FileDrop.h"
#include "view/PicturePanel.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace orrelin {

void TfrmMiddle::SaveShownAs()
{
    if (ImagePath.isEmpty())
        return;
    // What is saved is the full picture and the frame of an animation that then stays shown.
    JoinFullPicture();
    Image2->StopAnimation();
    if (!Image2->PictureShown())
        return;
    if (const std::optional<SaveTarget> target = AskSaveTarget(this, ImagePath))
        SaveShownTo(*target);
}

void TfrmMiddle::SaveShownTo(const SaveTarget &target)
{
    if (ImagePath.isEmpty() || !Image2->PictureShown())
        return;
    SaveRequest request;
    request.Source = ImagePath;
    request.Shown = *Image2->CurrentImage;
    request.Edits = Edits;
    request.Target = target.Path;
    request.Format = target.Format;
    request.Replace = target.Replace;
    const QString name = QFileInfo(PathForDisplay(target.Path)).fileName();
    Image2->ShowPanelMessage(QStringLiteral("Saving %1\u2026").arg(name));

    // Reading the file, encoding and writing a large picture take a while: the window answers.
    auto *watcher = new QFutureWatcher<SaveResult>(this);
    connect(watcher, &QFutureWatcher<SaveResult>::finished, this,
            [this, watcher, source = request.Source, saved = request.Target, name] {
                watcher->deleteLater();
                const SaveResult result = watcher->result();
                if (!result.Error.isEmpty()) {
                    ReportFailure(result.Error);
                    return;
                }
                // The user has gone on to another picture meanwhile: it stays.
                if (ImagePath != source) {
                    Image2->ShowPanelMessage(QStringLiteral("Saved %1").arg(name));
                    return;
                }
                // The saved file is what is shown from now on, and stepping goes on from it.
                FileDrop1->Files().clear();
                FileDrop1->Files().append(saved);
                FileDrop1Drop();
                Image2->ShowPanelMessage(QStringLiteral("Saved %1").arg(name));
            });
    watcher->setFuture(QtConcurrent::run(&OpeningThreads(), [request] { return SavePicture(request); }));
}

} // namespace orrelin
