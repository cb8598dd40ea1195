// SPDX-License-Identifier: MIT
#pragma once

#include "frames/FrameWindow.h"
#include "skin/SkinDescription.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <optional>

namespace orrelin {

// The title bar: the skin's three strip images, the caption drawn as a filled outline and
// the four caption buttons, pushed as one picture at the constant opacity CaptionAlpha.
class TfrmTop : public FrameWindow {
    Q_OBJECT

public:
    explicit TfrmTop(QWidget *owner) : FrameWindow(owner) {}

    // The three pictures of a caption button; none until a skin is loaded, empty when its file
    // could not be read.
    struct CaptionButtonPictures {
        std::optional<QImage> Active;
        std::optional<QImage> MouseOver;
        std::optional<QImage> InActive;
    };

    TitleBarSkin Skin; // the caption's font, colour and rectangles, the buttons' placements
    // Indexed by CaptionButtonKind (button n is element n - 1), decoded once per skin load.
    std::array<CaptionButtonPictures, CaptionButtonCount> CaptionButtons;
    quint8 CaptionAlpha = 255; // 0 invisible to 255 as drawn
    int HoverButton = 0;       // 0 none, 1 close, 2 minimise, 3 maximise, 4 roll
    bool SizingSelf = false;   // true while RenderFrame takes its own size: that renders nothing more
    bool BarPressed = false;
    int LastMouseX = 0;
    int LastMouseY = 0;

    // Composes the title bar at width x height, pushes it and takes that size.
    void RenderFrame(int width, int height) override;
    void LoadSkinValues(const IniFile &file) override;

    // The look the title bar shows: active while Middle is unset.
    [[nodiscard]] Look CurrentLook() const;
    // Caption button n's mouse-over picture while the mouse is over it, else its active one;
    // none for an n outside 1 to 4.
    [[nodiscard]] std::optional<QImage> ButtonImage(int n) const;
    // The top-left corner of caption button n in a title bar width wide, in the current look.
    [[nodiscard]] QPoint ButtonOrigin(int n, int width) const;

protected:
    void FormCanResize(int newWidth, int newHeight) override;
};

} // namespace orrelin
