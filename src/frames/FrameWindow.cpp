// SPDX-License-Identifier: MIT
#include "frames/FrameWindow.h"

#include "app/frmMiddle.h"
#include "picture/Picture.h"
#include "platform/Paths.h"
#include "skin/SkinDescription.h"

namespace orrelin {

// Owned by the middle window, a frame joins its group: one native window with it.
FrameWindow::FrameWindow(QWidget *owner) : LayeredForm(owner) {}

void FrameWindow::FormCanResize(int newWidth, int newHeight)
{
    if (newWidth != Width() || newHeight != Height())
        RenderFrame(newWidth, newHeight);
}

QString FrameWindow::SkinFolder() const
{
    const auto *middle = Middle ? Middle : qobject_cast<const TfrmMiddle *>(Owner());
    return middle ? middle->SkinFolderPath() : QString();
}

QImage FrameWindow::LoadBorderImage(const QString &name) const
{
    const QString folder = SkinFolder();
    if (folder.isEmpty())
        return {};
    return LoadPictureNoCase(FindInFolder(folder, BorderPrefix(!Middle || Middle->IsActive) + name));
}

} // namespace orrelin
