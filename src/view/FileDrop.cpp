// SPDX-License-Identifier: MIT
#include "view/FileDrop.h"

#include "platform/Paths.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace orrelin {

// Makes one widget accept local files by filtering its events. SetDropControl installs the filter
// and turns acceptance on; eventFilter then asks DroppedFiles whether a drag carries local files,
// and on a drop stores their paths before it calls OnDrop. Changing the control or destroying this
// object removes the filter and turns acceptance off.
QStringList DroppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // By the URL's bytes: a name that is no UTF-8 keeps them.
        if (const QString path = PathFromUrl(url); url.isLocalFile() && !path.isEmpty())
            files.append(path);
    }
    return files;
}

TFileDrop::TFileDrop(QObject *owner) : QObject(owner) {}

TFileDrop::~TFileDrop()
{
    Unhook();
    if (Control)
        Control->setAcceptDrops(false);
}

void TFileDrop::SetEnableDrop(bool enable)
{
    if (!Control)
        return;
    Enabled = enable;
    Control->setAcceptDrops(enable);
}

void TFileDrop::SetDropControl(QWidget *control)
{
    // Setting the same control again changes nothing, so drops turned off through SetEnableDrop
    // stay off.
    if (control == Control)
        return;
    if (Control) {
        // Unhook and SetEnableDrop both work through Control, so it is cleared last.
        Unhook();
        SetEnableDrop(false);
        Control = nullptr;
    }
    if (!control)
        return;
    Control = control;
    Control->installEventFilter(this);
    Hooked = true;
    SetEnableDrop(true);
}

void TFileDrop::Unhook()
{
    if (Hooked && Control)
        Control->removeEventFilter(this);
    Hooked = false;
}

bool TFileDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Control)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (Enabled && !DroppedFiles(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // A drop that is disabled or carries no local file leaves the previous list and count
        // untouched, and OnDrop is not called.
        const QStringList files = Enabled ? DroppedFiles(drop->mimeData()) : QStringList();
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        FileList = files;
        DroppedCount = int(files.size());
        if (OnDrop)
            OnDrop(this);
        return true;
    }
    default:
        return false;
    }
}

} // namespace orrelin
