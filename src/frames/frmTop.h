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
    explicit TfrmTop(QWidget *owner);

    quint8 CaptionAlpha = 255; // 0 invisible to 255 as drawn
    int HoverButton = 0;       // 0 none, 1 close, 2 minimise, 3 maximise, 4 roll
    bool SizingSelf = false;   // true while RenderFrame takes its own size: that renders nothing more
    bool BarPressed = false;   // pressed on the free bar, not yet moved
    bool Following = false;    // the group follows the pointer's motion itself
    int LastMouseX = 0;        // the pointer's screen position at the press or the last drag step
    int LastMouseY = 0;

    // Composes the title bar at width x height, pushes it and takes that size.
    void RenderFrame(int width, int height) override;
    [[nodiscard]] QImage Compose(int width, int height, int ratio) const override;

    // The caption's font, colour and rectangles and the buttons' placements of the skin drawn;
    // the defaults without one.
    [[nodiscard]] const TitleBarSkin &TitleBarValues() const;
    // The look the title bar shows: active while Middle is unset.
    [[nodiscard]] Look CurrentLook() const;
    // Caption button n's mouse-over picture while the mouse is over it, else its active one;
    // none without a skin or for an n outside 1 to 4.
    [[nodiscard]] std::optional<QImage> ButtonImage(int n) const;
    // The top-left corner of caption button n in a title bar width wide, in the current look.
    [[nodiscard]] QPoint ButtonOrigin(int n, int width) const;

    // The title bar's width as it is rendered: the middle window's width and both side frames.
    [[nodiscard]] int TitleBarWidth() const;
    // The caption button with a visible pixel at (x, y), tested strictly inside its picture
    // (its left column and top row never count) on the picture it shows in the active look;
    // 0 when there is none. The lower number wins where buttons overlap.
    [[nodiscard]] int ButtonAt(int x, int y) const;

    // The mouse at (x, y) of the title bar, at screen point screen; the forms without it take the
    // screen point from the title bar's place in the model.
    void FormMouseDown(int x, int y, QPoint screen);
    void FormMouseMove(int x, int y, QPoint screen);
    void FormMouseUp(Qt::MouseButton button, int x, int y, QPoint screen);
    void FormMouseDown(int x, int y) { FormMouseDown(x, y, ScreenPoint(x, y)); }
    void FormMouseMove(int x, int y) { FormMouseMove(x, y, ScreenPoint(x, y)); }
    void FormMouseUp(Qt::MouseButton button, int x, int y) { FormMouseUp(button, x, y, ScreenPoint(x, y)); }
    void FormDblClick();
    // One drag step: the group follows the pointer's movement since the last step.
    void DragStep(QPoint screen);
    // Lists the skin folders in a menu at the cursor and switches to the one chosen.
    void ShowSkinMenu();
    // Switches to the skin in the folder of that name under Skins: once it is read, off the GUI
    // thread, the group is redrawn in it.
    void DUMMY1Click(const QString &folder);
    // What caption button n does, for its tooltip; empty for no button.
    [[nodiscard]] QString ButtonToolTip(int n) const;

protected:
    void FormCanResize(int newWidth, int newHeight) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace orrelin
