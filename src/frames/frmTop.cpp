// SPDX-License-Identifier: MIT
#include "frames/frmTop.h"

#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/Form.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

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

std::optional<QImage> TfrmTop::ButtonImage(int n) const
{
    if (n < 1 || n > CaptionButtonCount)
        return std::nullopt;
    const CaptionButtonPictures &b = CaptionButtons[std::size_t(n - 1)];
    return HoverButton == n ? b.MouseOver : b.Active;
}

QPoint TfrmTop::ButtonOrigin(int n, int width) const
{
    if (n < 1 || n > CaptionButtonCount)
        return {};
    return ButtonOriginFor(Skin.ButtonPlacements[std::size_t(n - 1)][CurrentLook()], width);
}

void TfrmTop::RenderFrame(int width, int height)
{
    const Look look = CurrentLook();
    QImage picture = NewPicture(width, height);
    if (!picture.isNull()) {
        const QString folder = SkinFolder();
        const auto strip = [&](const char16_t *name) {
            return folder.isEmpty() ? QImage()
                                    : LoadPictureNoCase(FindInFolder(folder, TitleStripPrefix(look) +
                                                                                 QString::fromUtf16(name)));
        };
        QPainter painter(&picture);
        DrawTitleStrip(painter, picture.size(), strip(u"left_top.png"), strip(u"top.png"),
                       strip(u"right_top.png"));

        // The caption buttons have no rolled-up pictures: the activation alone chooses.
        const bool active = !Middle || Middle->IsActiveLook();
        std::vector<std::pair<QPoint, QImage>> buttons;
        std::vector<QRect> covered;
        for (int n = 1; n <= CaptionButtonCount; ++n) {
            const std::optional<QImage> image =
                active ? ButtonImage(n) : CaptionButtons[std::size_t(n - 1)].InActive;
            if (image && !image->isNull()) {
                buttons.emplace_back(ButtonOrigin(n, width), *image);
                covered.push_back(SafeRect(buttons.back().first.x(), buttons.back().first.y(), image->width(),
                                           image->height()));
            }
        }

        // The caption never runs under a caption button: it is shortened instead.
        if (const auto font = CaptionFont(Skin.FontName, Skin.FontSize, Skin.FontStyle)) {
            DrawCaption(painter,
                        FitCaption(Middle ? Middle->CaptionText() : QString(), *font,
                                   CaptionLayoutRect(Skin.CaptionRect[look], width, height), picture.size(),
                                   covered, Skin.HorAlign, Skin.VerAlign),
                        Skin.CaptionColor);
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

void TfrmTop::LoadSkinValues(const IniFile &file)
{
    Skin = ReadTitleBarSkin(file);
    const QString folder = SkinFolder();
    const auto load = [&](const char16_t *name) {
        return folder.isEmpty() ? QImage()
                                : LoadPictureNoCase(FindInFolder(folder, QString::fromUtf16(name)));
    };
    for (int b = 0; b < CaptionButtonCount; ++b) {
        const CaptionButtonFiles &files = CaptionButtonFileNames[std::size_t(b)];
        CaptionButtonPictures &pictures = CaptionButtons[std::size_t(b)];
        pictures.InActive = load(files.InActive);
        pictures.Active = load(files.Active);
        pictures.MouseOver = load(files.MouseOver);
    }
}

} // namespace orrelin
