// SPDX-License-Identifier: MIT
#include "frames/frmTop.h"

#include "frames/FrameComposition.h"
#include "platform/Form.h"
#include "platform/FormGroup.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

// Composes and pushes the title bar, choosing its pictures by the middle window's state and the
// button under the mouse. Strips, button positions and caption follow the current look, whereas
// the button pictures depend on activation and hover alone. Compose reads this state afresh at
// each call, so a change shows only after another render.
TfrmTop::TfrmTop(QWidget *owner) : FrameWindow(owner)
{
    setMouseTracking(true);
}

Look TfrmTop::CurrentLook() const
{
    return Middle ? LookFor(Middle->IsActiveLook(), Middle->IsRolledUp()) : Look::Active;
}

const TitleBarSkin &TfrmTop::TitleBarValues() const
{
    // Static, so that the reference returned without a skin stays valid after the call.
    static const TitleBarSkin defaults;
    const Skin *skin = DrawnSkin();
    return skin ? skin->TitleBar : defaults;
}

std::optional<QImage> TfrmTop::ButtonImage(int n) const
{
    const Skin *skin = DrawnSkin();
    if (!skin || n < 1 || n > CaptionButtonCount)
        return std::nullopt;
    // Buttons count from 1 but the array from 0: button 4 is element 3.
    const CaptionButtonImages &b = skin->CaptionButtons[std::size_t(n - 1)];
    // Activation is not looked at here, unlike in Compose: an inactive window's button still
    // yields its active or mouse-over picture.
    return HoverButton == n ? b.MouseOver.Picture : b.Active.Picture;
}

QPoint TfrmTop::ButtonOrigin(int n, int width) const
{
    if (n < 1 || n > CaptionButtonCount)
        return {};
    return ButtonOriginFor(TitleBarValues().ButtonPlacements[std::size_t(n - 1)][CurrentLook()], width);
}

void TfrmTop::RenderFrame(int width, int height)
{
    PushComposed(width, height, CaptionAlpha);

    // The flag must span both setters: FormCanResize does nothing while it is set, so taking the
    // size just pushed cannot start a further resize round.
    SizingSelf = true;
    SetWidth(width);
    SetHeight(height);
    SizingSelf = false;
}

QImage TfrmTop::Compose(int width, int height, int ratio) const
{
    QImage picture = NewFramePicture(width, height, ratio);
    if (picture.isNull())
        return picture;
    const Look look = CurrentLook();
    const Skin *skin = DrawnSkin();
    const QSize size(width, height);
    const TitleStripImages strips = skin ? skin->TitleStrips[look] : TitleStripImages{};
    QPainter painter(&picture);
    DrawTitleStrip(painter, size, strips.LeftTop.ForRatio(ratio), strips.Top.ForRatio(ratio),
                   strips.RightTop.ForRatio(ratio));

    // The caption buttons have no rolled-up pictures: the activation alone chooses.
    const bool active = !Middle || Middle->IsActiveLook();
    std::vector<std::pair<QPoint, QImage>> buttons;
    std::vector<QRect> covered;
    // Without a skin the loop never runs, so covered stays empty and no button shortens the
    // caption.
    for (int n = 1; skin && n <= CaptionButtonCount; ++n) {
        const CaptionButtonImages &b = skin->CaptionButtons[std::size_t(n - 1)];
        const SkinImage &image = !active ? b.InActive : HoverButton == n ? b.MouseOver : b.Active;
        // A button lacking its 1x picture is left out entirely, neither painted nor reserving
        // room.
        if (!image.Picture.isNull()) {
            // Placed and measured by the 1x picture at every ratio, so the caption fits alike.
            buttons.emplace_back(ButtonOrigin(n, width), image.ForRatio(ratio));
            covered.push_back(SafeRect(buttons.back().first.x(), buttons.back().first.y(),
                                       image.Picture.width(), image.Picture.height()));
        }
    }

    // The caption never runs under a caption button: it is shortened instead.
    const TitleBarSkin &values = TitleBarValues();
    // When no font can be had the caption is skipped, but the strips and buttons are still drawn.
    if (const auto font = CaptionFont(values.FontName, values.FontSize, values.FontStyle)) {
        DrawCaption(painter,
                    FitCaption(Middle ? Middle->CaptionText() : QString(), *font,
                               CaptionLayoutRect(values.CaptionRect[look], width, height), size, covered,
                               values.HorAlign, values.VerAlign),
                    values.CaptionColor);
    }

    // Painted last, at the origins already used for covered, so buttons lie above strips and
    // caption.
    for (const auto &[origin, image] : buttons)
        painter.drawImage(origin, image);
    return picture;
}

void TfrmTop::FormCanResize(int newWidth, int newHeight)
{
    if (!SizingSelf)
        FrameWindow::FormCanResize(newWidth, newHeight);
}

} // namespace orrelin
