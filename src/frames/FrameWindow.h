// SPDX-License-Identifier: MIT
#pragma once

#include "frames/GroupLink.h"
#include "platform/LayeredForm.h"

#include <QImage>

namespace orrelin {

class IniFile;

// A frame window of the group: a layered window that composes its picture from the skin and
// renders itself again whenever its size is about to change.
class FrameWindow : public LayeredForm {
    Q_OBJECT

public:
    explicit FrameWindow(QWidget *owner);

    // Back reference to the middle window, set right after creation; not owned.
    GroupLink *Middle = nullptr;

    // Composes the picture at width x height in the current look and pushes it.
    virtual void RenderFrame(int width, int height) = 0;
    // Takes this window's own values from the skin's description file.
    virtual void LoadSkinValues(const IniFile &file) = 0;
    // The screen point of (x, y) in this window where the model places it.
    [[nodiscard]] QPoint ScreenPoint(int x, int y) const;

protected:
    void FormCanResize(int newWidth, int newHeight) override;

    // The folder of the skin this frame draws, ending in "/": the middle window's, reached
    // through the owner until Middle is set; empty when there is none.
    [[nodiscard]] QString SkinFolder() const;
    // The border image name of the current look from the skin folder, read anew at each call;
    // the active look's while Middle is unset. Empty when missing or unreadable.
    [[nodiscard]] QImage LoadBorderImage(const QString &name) const;
};

} // namespace orrelin
