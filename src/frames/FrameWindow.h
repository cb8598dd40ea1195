// SPDX-License-Identifier: MIT
#pragma once

#include "frames/GroupLink.h"
#include "platform/LayeredForm.h"

#include <QImage>

#include <memory>

namespace orrelin {

struct BorderImages;
struct Skin;
struct SkinImage;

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
    // Draws from skin from now on and takes this window's own values of it; renders nothing.
    virtual void UseSkin(std::shared_ptr<const Skin> skin);
    // The screen point of (x, y) in this window where the model places it.
    [[nodiscard]] QPoint ScreenPoint(int x, int y) const;

protected:
    void FormCanResize(int newWidth, int newHeight) override;

    // The skin this frame draws: the one it was handed, else the one in use by the middle
    // window that owns it; null when there is none. Drawing never reads a file.
    [[nodiscard]] const Skin *DrawnSkin() const;
    // A border image of the current look, the active look's while Middle is unset; empty when
    // there is no skin or it has no such image.
    [[nodiscard]] QImage BorderImage(SkinImage BorderImages::*which) const;

private:
    std::shared_ptr<const Skin> Drawn;
};

} // namespace orrelin
