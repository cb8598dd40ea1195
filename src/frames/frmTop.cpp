// SPDX-License-Identifier: MIT
#include "frames/frmTop.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/Form.h"
#include "platform/FormGroup.h"
#include "skin/Skin.h"

#include <QPainter>

namespace orrelin {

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
    static const TitleBarSkin defaults;
    const Skin *skin = DrawnSkin();
    return skin ? skin->TitleBar : defaults;
}

std::optional<QImage> TfrmTop::ButtonImage(int n) const
{
    const Skin *skin = DrawnSkin();
    if (!skin || n < 1 || n > CaptionButtonCount)
        return std::nullopt;
    const CaptionButtonImages &b = skin->CaptionButtons[std::size_t(n - 1)];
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
    const Look look = CurrentLook();
    QImage picture = NewPicture(width, height);
    const Skin *skin = DrawnSkin();
    if (!picture.isNull()) {
        const TitleStripImages strips = skin ? skin->TitleStrips[look] : TitleStripImages{};
        QPainter painter(&picture);
        DrawTitleStrip(painter, picture.size(), strips.LeftTop.Picture, strips.Top.Picture,
                       strips.RightTop.Picture);

        // The caption buttons have no rolled-up pictures: the activation alone chooses.
        const bool active = !Middle || Middle->IsActiveLook();
        std::vector<std::pair<QPoint, QImage>> buttons;
        std::vector<QRect> covered;
        for (int n = 1; n <= CaptionButtonCount; ++n) {
            const std::optional<QImage> image =
                active || !skin ? ButtonImage(n) : skin->CaptionButtons[std::size_t(n - 1)].InActive.Picture;
            if (image && !image->isNull()) {
                buttons.emplace_back(ButtonOrigin(n, width), *image);
                covered.push_back(SafeRect(buttons.back().first.x(), buttons.back().first.y(), image->width(),
                                           image->height()));
            }
        }

        // The caption never runs under a caption button: it is shortened instead.
        const TitleBarSkin &values = TitleBarValues();
        if (const auto font = CaptionFont(values.FontName, values.FontSize, values.FontStyle)) {
            DrawCaption(painter,
                        FitCaption(Middle ? Middle->CaptionText() : QString(), *font,
                                   CaptionLayoutRect(values.CaptionRect[look], width, height), picture.size(),
                                   covered, values.HorAlign, values.VerAlign),
                        values.CaptionColor);
        }

        for (const auto &[origin, image] : buttons)
            painter.drawImage(origin, image);
    }
    PushLayered(picture, CaptionAlpha);

    SizingSelf = true;
    SetWidth(width);
    SetHeight(height);
    SizingSelf = false;
}

void TfrmTop::FormCanResize(int newWidth, int newHeight)
{
    if (!SizingSelf)
        FrameWindow::FormCanResize(newWidth, newHeight);
}

} // namespace orrelin
