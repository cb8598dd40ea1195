// SPDX-License-Identifier: MIT
// What the keyboard and the wheel do, and the commands only they reach: closing, copying,
// trashing and deleting the shown file, the file's menu from the keyboard.
#include "app/ViewerCommands.h"
#include "app/frmMiddle.h"
#include "desktop/FileClipboard.h"
#include "desktop/Trash.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "picture/PictureLoad.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "toolbar/ToolbarRules.h"
#include "view/FileDrop.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>

#include <cstdio>

namespace orrelin {

namespace {

// Sees every key press of the application and hands those of the group's windows over; tells
// of the pointer's moves over them, which bring it back in full screen.
class GroupKeyFilter : public QObject {
public:
    explicit GroupKeyFilter(TfrmMiddle *middle) : QObject(middle), Middle(middle) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::MouseMove) ||
            !watched->isWidgetType() || !Middle->IsGroupWidget(static_cast<QWidget *>(watched)))
            return false;
        if (event->type() == QEvent::MouseMove) {
            Middle->PointerMoved();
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
    if (!ImagePath.isEmpty() && QFileInfo::exists(ImagePath))
        CopyFileToClipboard(ImagePath);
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
            QFile file(path);
            return file.remove() ? QString()
                                 : QStringLiteral("Cannot delete %1: %2")
                                       .arg(QFileInfo(path).fileName(), file.errorString());
        },
        QStringLiteral("%1 deleted"));
}

void TfrmMiddle::RemoveShownFile(const std::function<QString(const QString &)> &remove, const QString &done)
{
    if (ImagePath.isEmpty())
        return;
    const QString removed = ImagePath;
    const PathParts parts = SplitPicturePath(removed);
    // The neighbour is chosen from the folder as it was: the next picture, or the one before
    // the removed picture when it was the last.
    QString neighbour;
    if (!parts.Folder.isEmpty() && FileListBox1.SetDirectory(parts.Folder)) {
        const QStringList &names = FileListBox1.Items();
        const int index = IndexOfName(names, parts.Name);
        const int count = int(names.size());
        const int next = index < 0 ? 0 : (index + 1 < count ? index + 1 : index - 1);
        if (next >= 0 && next < count && next != index)
            neighbour = FileListBox1.PathOf(next);
    }
    if (const QString error = remove(removed); !error.isEmpty()) {
        ReportFailure(error);
        return;
    }
    // The folder has changed under the list: it is read again at the next step.
    FileListBox1.Forget();
    const QString removedName = QFileInfo(removed).fileName();
    if (neighbour.isEmpty()) {
        Opening.reset();
        AwaitedAhead.clear();
        FullLoad.reset();
        StopAnimation();
        AskedPath.clear();
        CurrentImage.reset();
        Image2Levels.Clear();
        ImagePath.clear();
        UpdateWindowTitle();
        ShowPanelMessage(done.arg(removedName) + QStringLiteral("; no pictures left in this folder"));
        return;
    }
    FileDrop1->Files().clear();
    FileDrop1->Files().append(neighbour);
    FileDrop1Drop();
    ShowPanelMessage(done.arg(removedName));
}

void TfrmMiddle::ShowFileMenu()
{
    const QPoint cursor = CursorPos();
    const QRect picture(Image2->mapToGlobal(QPoint(0, 0)), Image2->size());
    Image2ContextPopup(picture.contains(cursor) ? cursor : picture.center());
}

void TfrmMiddle::ShowPanelMessage(const QString &text)
{
    Image2Message = text;
    // Over an empty panel it is all there is to see: it stays until a picture takes its place.
    if (PictureShown())
        Image2MessageTimer.start(PanelMessageMs);
    else
        Image2MessageTimer.stop();
    Image2->update();
}

void TfrmMiddle::ReportFailure(const QString &text)
{
    ShowPanelMessage(text);
    // For whoever started the program from a terminal or a script, and for their logs.
    std::fprintf(stderr, "orrelin: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void TfrmMiddle::ClearPanelMessage()
{
    if (!PictureShown())
        return;
    DropPanelMessage();
}

void TfrmMiddle::DropPanelMessage()
{
    Image2MessageTimer.stop();
    if (Image2Message.isEmpty())
        return;
    Image2Message.clear();
    Image2->update();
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
    return !action.isEmpty() && RunViewerCommand(action);
}

void TfrmMiddle::Image2Wheel(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers,
                             QPointF at)
{
    ClearPanelMessage();
    if (modifiers & Qt::ControlModifier) {
        const int steps = ZoomWheel.Add(angleDelta, pixelDelta);
        if (steps == 0)
            return;
        JoinFullPicture();
        // Like the zoom buttons, it holds the frame shown.
        StopAnimation();
        int zoom = Zoom;
        for (int n = 0; n < std::abs(steps); ++n)
            zoom = steps > 0 ? ZoomedIn(zoom) : ZoomedOut(zoom);
        if (CurrentImage) {
            const QPointF pan =
                PanAfterZoom(QPointF(PanX, PanY), at, Image2->size(), CurrentImage->size(), Zoom, zoom);
            PanX = pan.x();
            PanY = pan.y();
        }
        Zoom = zoom;
        Image2->update();
        return;
    }
    // Away from the user goes back, toward the user onward, as a page scrolls.
    const int steps = StepWheel.Add(angleDelta, pixelDelta);
    for (int n = 0; n < std::abs(steps); ++n)
        RunViewerCommand(steps > 0 ? QStringLiteral("prev") : QStringLiteral("next"));
}

} // namespace orrelin
