// SPDX-License-Identifier: MIT
// A skin's description: any bytes as the values.ini of a skin folder without images, read as
// the middle window and the four frames read it, then handed to the rules that place and draw
// the window group with those values.
#include "FuzzSupport.h"
#include "app/WindowGroup.h"
#include "frames/BorderResize.h"
#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/Form.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "skin/SkinDescription.h"
#include "skin/SkinInfo.h"

#include <QPainter>

#include <limits>
#include <vector>

using namespace orrelin;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::StartGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = fuzz::ScratchFolder() + QStringLiteral("/Skins/Fuzz/");
    fuzz::WriteInput(folder + QStringLiteral("values.ini"), data, size);

    // As the middle window loads a skin: one reader for the window and its frames.
    const IniFile file(ResolvePathNoCase(folder + QStringLiteral("values.ini")));
    const MiddleSkinValues middle = ReadMiddleSkinValues(file);
    const TitleBarSkin title = ReadTitleBarSkin(file);
    const ResizeBorders left = ReadResizeBorders(file, QString::fromUtf16(LeftSection), 2);
    const ResizeBorders bottom = ReadResizeBorders(file, QString::fromUtf16(BottomSection), 2);
    const ResizeBorders right = ReadResizeBorders(file, QString::fromUtf16(RightSection), 4);
    const SkinInfo info = ReadSkinInfo(file);
    (void)SkinInfoMessage(info.Name, info.Author, info.Notes);
    ORRELIN_FUZZ_CHECK(middle.Caption.size() <= MaxIniValueLength);

    const QSize screen(1920, 1080);
    const QImage none; // the skin folder has no pictures
    for (const Look look : {Look::Active, Look::InActive, Look::RolledUp, Look::RolledUpInActive}) {
        const bool active = look == Look::Active || look == Look::RolledUp;
        const bool rolled = look == Look::RolledUp || look == Look::RolledUpInActive;
        const FrameSizes frames = FrameSizesFor(middle.Frames, active, rolled);

        const QSize fitted = FitToScreen(QSize(4000, 3000), screen, frames);
        ORRELIN_FUZZ_CHECK(fitted.width() >= 0 && fitted.height() >= 0);
        const GroupRects group = GroupRectsFor(QRect(QPoint(100, 80), fitted), frames);
        (void)FitToScreen(QSize(std::numeric_limits<int>::max(), 1), screen, frames);
        (void)GroupRectsFor(QRect(-30000, 30000, 1, 1), frames);

        // Zones across each border frame, and a resize step from each.
        for (int at : {-1, 0, 1, 2, 5, 50, std::numeric_limits<int>::max()}) {
            const ResizeZone zones[] = {
                LeftZoneAt(left.ResizeBorder1, left.ResizeBorder2, at),
                BottomZoneAt(bottom.ResizeBorder1, bottom.ResizeBorder2, at),
                RightZoneAt(right.ResizeBorder1, right.ResizeBorder2, right.ResizeBorder3,
                            right.ResizeBorder4, group.Right.height(), at % 64, at),
            };
            for (const ResizeZone zone : zones) {
                (void)CursorOfZone(zone);
                // The side a zone moves never gets smaller than a pixel.
                const QRect resized = ResizedMiddle(zone, group.Middle, at, -at);
                const bool corner = zone == ResizeZone::BottomRightCorner;
                if (corner || zone == ResizeZone::LeftEdge || zone == ResizeZone::RightEdge)
                    ORRELIN_FUZZ_CHECK(resized.width() >= 1);
                if (corner || zone == ResizeZone::BottomEdge)
                    ORRELIN_FUZZ_CHECK(resized.height() >= 1);
            }
        }

        // The title bar at its size in this look, as its frame composes it; the pictures the
        // skin would give are absent.
        const int width = std::clamp(group.Top.width(), 0, 2000);
        const int height = std::clamp(group.Top.height(), 0, 200);
        // The caption buttons as if each had an 18 x 18 picture.
        std::vector<QRect> buttons;
        for (int b = 0; b < CaptionButtonCount; ++b) {
            const QPoint origin =
                ButtonOriginFor(title.ButtonPlacements[std::size_t(b)][look], group.Top.width());
            buttons.push_back(SafeRect(origin.x(), origin.y(), 18, 18));
        }
        const QRectF captionRect = CaptionLayoutRect(title.CaptionRect[look], width, height);
        QImage picture = NewPicture(width, height);
        if (picture.isNull())
            continue;
        QPainter painter(&picture);
        DrawTitleStrip(painter, picture.size(), none, none, none);
        if (const auto font = CaptionFont(title.FontName, title.FontSize, title.FontStyle)) {
            const FittedCaption caption = FitCaption(middle.Caption, *font, captionRect, picture.size(),
                                                     buttons, title.HorAlign, title.VerAlign);
            // The caption never runs under a caption button.
            const QRectF ink = caption.Path.boundingRect() & caption.Clip;
            for (const QRect &button : buttons)
                ORRELIN_FUZZ_CHECK(!ink.intersects(QRectF(button)));
            DrawCaption(painter, caption, title.CaptionColor);
        }
    }
    return 0;
}
