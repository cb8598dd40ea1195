// SPDX-License-Identifier: MIT
// What the keyboard and the wheel do, and the commands only they reach: closing, copying,
// renaming, trashing and deleting the shown file, the file's menu from the keyboard.
#include "app/Slideshow.h"
#include "app/ViewerCommands.h"
#include "app/frmMiddle.h"
#include "desktop/FileClipboard.h"
#include "desktop/RenameDialog.h"
#include "desktop/Trash.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "view/FileDrop.h"
#include "view/PicturePanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>

#include <cstdio>
#include <utility>

namespace orrelin {

namespace {

// Sees every key press of the application and hands those of the group's windows over; tells
// of the pointer's moves over them, which bring it back in full screen, and of a click or the
// wheel on the picture, which end the slideshow.
class GroupKeyFilter : public QObject {
public:
    explicit GroupKeyFilter(TfrmMiddle *middle) : QObject(middle), Middle(middle) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
             type == QEvent::Wheel) &&
            watched == Middle->Image2) {
            Middle->StopSlideshow();
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::MouseMove) || !watched->isWidgetType() ||
            !Middle->IsGroupWidget(static_cast<QWidget *>(watched)))
            return false;
        if (type == QEvent::MouseMove) {
            Middle->Image2->PointerMoved();
            return false;
        }
        return Middle->KeyDown(static_cast<QKeyEvent *>(event)->keyCombination());
    }

private:
    TfrmMiddle *Middle;
};

} // namespace

void TfrmMiddle::InstallKeyFilter()
{
    qApp->installEventFilter(new GroupKeyFilter(this));
}

void TfrmMiddle::CloseGroup()
{
    QCoreApplication::quit();
}

void TfrmMiddle::Escape()
{
    if (FullScreen)
        LeaveFullScreen();
    else
        CloseGroup();
}

void TfrmMiddle::CopyShownFile()
{
    if (ImagePath.isEmpty() || KindOf(ImagePath) == PathKind::Missing)
        return;
    // The pixels as shown, turned or cropped, and at full resolution.
    JoinFullPicture();
    CopyFileToClipboard(ImagePath, Image2->PictureShown() ? *Image2->CurrentImage : QImage());
}

void TfrmMiddle::CopyShownPath()
{
    if (!ImagePath.isEmpty())
        CopyPathToClipboard(ImagePath);
}

void TfrmMiddle::TrashShownFile()
{
    RemoveShownFile(
        [](const QString &path) {
            const TrashResult result = MoveToTrash(path);
            return result.Moved ? QString()
                                : QStringLiteral("Cannot move %1 to the trash: %2")
                                      .arg(QFileInfo(path).fileName(), result.Error);
        },
        QStringLiteral("%1 moved to the trash"));
}

void TfrmMiddle::DeleteShownFile()
{
    if (ImagePath.isEmpty())
        return;
    const QString name = QFileInfo(ImagePath).fileName();
    const auto answer = QMessageBox::question(
        this, QString::fromUtf16(ApplicationTitle),
        QStringLiteral("Delete %1 for good? It does not go to the trash and cannot be brought back.")
            .arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    RemoveShownFile(
        [](const QString &path) {
            // By the name's bytes, which Qt's file API would not keep when they are no UTF-8.
            const QString error = RemoveFile(path);
            return error.isEmpty() ? QString()
                                   : QStringLiteral("Cannot delete %1: %2")
                                         .arg(QFileInfo(PathForDisplay(path)).fileName(), error);
        },
        QStringLiteral("%1 deleted"));
}

void TfrmMiddle::RemoveShownFile(const std::function<QString(const QString &)> &remove, const QString &done)
{
    if (ImagePath.isEmpty())
        return;
    const QString removed = ImagePath;
    const QString neighbour = Viewer->NeighbourOf(removed);
    if (const QString error = remove(removed); !error.isEmpty()) {
        ReportFailure(error);
        return;
    }
    // The folder has changed under the list: it is read again at the next step.
    Viewer->FolderChanged();
    const QString removedName = QFileInfo(removed).fileName();
    if (neighbour.isEmpty()) {
        Viewer->Close();
        Image2->ClearPicture();
        ImagePath.clear();
        UpdateWindowTitle();
        UpdateCaption();
        Image2->ShowPanelMessage(done.arg(removedName) + QStringLiteral("; no pictures left in this folder"));
        return;
    }
    FileDrop1->Files().clear();
    FileDrop1->Files().append(neighbour);
    FileDrop1Drop();
    Image2->ShowPanelMessage(done.arg(removedName));
}

void TfrmMiddle::RenameShownFile()
{
    if (ImagePath.isEmpty() || KindOf(ImagePath) == PathKind::Missing)
        return;
    RenameDialog dialog(ImagePath, this);
    // Followed before the dialog closes, so the watch on the file never takes the rename for
    // its removal.
    dialog.Renamed = [this](const QString &renamed) {
        const QString old = std::exchange(ImagePath, renamed);
        Viewer->Renamed(old, renamed);
        PlaceDue = true;
        UpdateWindowTitle();
        UpdateCaption(true);
        Image2->ShowPanelMessage(QStringLiteral("%1 renamed to %2")
                                     .arg(QFileInfo(PathForDisplay(old)).fileName(),
                                          QFileInfo(PathForDisplay(renamed)).fileName()));
    };
    dialog.exec();
}

void TfrmMiddle::ShowFileMenu()
{
    const QPoint cursor = CursorPos();
    const QRect picture(Image2->mapToGlobal(QPoint(0, 0)), Image2->size());
    Image2ContextPopup(picture.contains(cursor) ? cursor : picture.center());
}

void TfrmMiddle::ReportFailure(const QString &text)
{
    Image2->ShowPanelMessage(text);
    // For whoever started the program from a terminal or a script, and for their logs.
    std::fprintf(stderr, "orrelin: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void TfrmMiddle::UpdateWindowTitle()
{
    const QString program = QString::fromUtf16(ApplicationTitle);
    const QString name = QFileInfo(ImagePath).fileName();
    window()->setWindowTitle(name.isEmpty() ? program : name + QStringLiteral(" \u2014 ") + program);
}

bool TfrmMiddle::IsGroupWidget(const QWidget *widget) const
{
    if (!widget)
        return false;
    const QWidget *top = widget->window();
    return top == window() || top == frmTop || top == frmLeft || top == frmRight || top == frmBottom;
}

bool TfrmMiddle::KeyDown(QKeyCombination key)
{
    const QString action = ActionForKey(key);
    if (!action.isEmpty())
        return RunViewerCommand(action);
    // A key without a command ends the slideshow too, but not a modifier held for the key to come.
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        break;
    default:
        StopSlideshow();
    }
    return false;
}

void TfrmMiddle::ToggleSlideshow()
{
    if (Slides->Running()) {
        StopSlideshow();
        return;
    }
    // Nothing shown, nothing to go on from.
    if (ImagePath.isEmpty())
        return;
    Slides->Start();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Slides->Interval()).count();
    Image2->ShowPanelMessage(QStringLiteral("Slideshow: every %1 s; F5 stops it").arg(seconds));
}

void TfrmMiddle::StopSlideshow()
{
    Slides->Stop();
}

} // namespace orrelin
