// SPDX-License-Identifier: MIT
#include "frames/FrameWindow.h"

#include "app/frmMiddle.h"
#include "picture/Picture.h"
#include "platform/Paths.h"
#include "skin/SkinDescription.h"

namespace orrelin {

// Tool windows owned by the middle window are transient for it, so a window manager raises
// and minimises the group together instead of letting it split apart on a click.
FrameWindow::FrameWindow(QWidget *owner) : LayeredForm(owner, Qt::Tool) {}

void FrameWindow::FormCanResize(int newWidth, int newHeight)
{
    if (newWidth != Width() || newHeight != Height())
        RenderFrame(newWidth, newHeight);
}

QString FrameWindow::SkinFolder() const
{
    const auto *middle = Middle ? Middle : qobject_cast<const TfrmMiddle *>(parentWidget());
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
