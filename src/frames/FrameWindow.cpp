// SPDX-License-Identifier: MIT
#include "frames/FrameWindow.h"

#include "picture/Picture.h"
#include "platform/Paths.h"
#include "skin/SkinDescription.h"

#include <algorithm>
#include <climits>

namespace orrelin {

// Owned by the middle window, a frame joins its group: one native window with it.
FrameWindow::FrameWindow(QWidget *owner) : LayeredForm(owner) {}

void FrameWindow::FormCanResize(int newWidth, int newHeight)
{
    if (newWidth != Width() || newHeight != Height())
        RenderFrame(newWidth, newHeight);
}

QPoint FrameWindow::ScreenPoint(int x, int y) const
{
    return {int(std::clamp<qint64>(qint64(Left()) + x, INT_MIN, INT_MAX)),
            int(std::clamp<qint64>(qint64(Top()) + y, INT_MIN, INT_MAX))};
}

QString FrameWindow::SkinFolder() const
{
    const auto *middle = Middle ? Middle : dynamic_cast<const GroupLink *>(Owner());
    return middle ? middle->SkinFolderPath() : QString();
}

QImage FrameWindow::LoadBorderImage(const QString &name) const
{
    const QString folder = SkinFolder();
    if (folder.isEmpty())
        return {};
    return LoadPictureNoCase(FindInFolder(folder, BorderPrefix(!Middle || Middle->IsActiveLook()) + name));
}

} // namespace orrelin
