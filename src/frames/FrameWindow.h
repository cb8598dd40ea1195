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
    // The frame's picture at width x height points in the current look, at ratio device pixels
    // per point (1 or 2) with that ratio's images (SkinImage::ForRatio); the device pixel ratio is
    // set on it. Null when the size is empty or too large.
    [[nodiscard]] virtual QImage Compose(int width, int height, int ratio) const = 0;
    // The ratio of the second, denser picture painted over the 1x one's shape: 2 on a screen of
    // two device pixels per point or more with a skin that has double-density images, else 1,
    // and the 1x picture is painted as it is, scaled by Qt.
    [[nodiscard]] int DenseRatio() const;
    // Draws from skin from now on and takes this window's own values of it; renders nothing.
    virtual void UseSkin(std::shared_ptr<const Skin> skin);
    // The screen point of (x, y) in this window where the model places it.
    [[nodiscard]] QPoint ScreenPoint(int x, int y) const;

protected:
    void FormCanResize(int newWidth, int newHeight) override;

    // The skin this frame draws: the one it was handed, else the one in use by the middle
    // window that owns it; null when there is none. Drawing never reads a file.
    [[nodiscard]] const Skin *DrawnSkin() const;
    // A border image of the current look at ratio, the active look's while Middle is unset; empty
    // when there is no skin or it has no such image.
    [[nodiscard]] QImage BorderImage(SkinImage BorderImages::*which, int ratio = 1) const;
    // Composes the picture at width x height, and its denser twin where DenseRatio asks for one,
    // and pushes them at constantAlpha.
    void PushComposed(int width, int height, int constantAlpha = 255);
    // A transparent picture of width x height points at ratio, to compose on; null when empty
    // or too large.
    [[nodiscard]] static QImage NewFramePicture(int width, int height, int ratio);

private:
    std::shared_ptr<const Skin> Drawn;
};

} // namespace orrelin
