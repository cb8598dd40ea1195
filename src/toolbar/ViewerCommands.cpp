// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"
#include "picture/Picture.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarRules.h"

#include <functional>
#include <map>

namespace orrelin {

namespace {

// Runs the viewer command a toolbar button names. A table, built on first use, maps lower-case
// action names to functions on the window, and Turn, SetMode and SetZoom make the entries that
// differ only in a parameter. ExecuteAction finds the entry, joins the full picture, checks that a
// picture is there if the entry needs one, stops the animation if asked, and only then calls Run.
struct Command {
    bool NeedsPicture = false;
    std::function<void(TfrmMiddle &)> Run;
    bool StopsAnimation = false; // it acts on the frame shown, which then stays
};

// Turns or mirrors the shown picture in place; a quarter turn also swaps the window's sides.
Command Turn(RotateFlip how)
{
    // NeedsPicture is true because Run dereferences CurrentImage without a test of its own.
    return {true,
            [how](TfrmMiddle &m) {
                RotateFlipPicture(*m.CurrentImage, how);
                // Half turns and mirrors keep width and height, so the window stays as it is.
                // After a quarter turn, an 800 by 600 window is placed as 600 by 800 at the same
                // left and top.
                if (how == RotateFlip::Rotate90 || how == RotateFlip::Rotate270)
                    m.PlaceWindowGroup(m.Left(), m.Top(), m.Height(), m.Width());
                m.Image2->update();
            },
            true};
}

Command SetMode(bool moveMode)
{
    return {false, [moveMode](TfrmMiddle &m) {
                m.MoveMode = moveMode;
                m.UpdateModeButtons();
            }};
}

Command SetZoom(int (*next)(int))
{
    return {false,
            [next](TfrmMiddle &m) {
                // The new zoom comes from the current one, except for zoomactual, whose function
                // ignores its argument and gives 1.
                m.Zoom = next(m.Zoom);
                m.Image2->update();
            },
            true};
}

const std::map<QString, Command> &Commands()
{
    static const std::map<QString, Command> commands = {
        {QStringLiteral("open"), {false, [](TfrmMiddle &m) { m.OpenFromDialog(); }}},
        {QStringLiteral("next"), {false, [](TfrmMiddle &m) { m.StepInFolder(+1); }}},
        {QStringLiteral("prev"), {false, [](TfrmMiddle &m) { m.StepInFolder(-1); }}},
        {QStringLiteral("zoomin"), SetZoom(ZoomedIn)},
        {QStringLiteral("zoomout"), SetZoom(ZoomedOut)},
        {QStringLiteral("zoomactual"), SetZoom([](int) { return 1; })},
        {QStringLiteral("movemode"), SetMode(true)},
        {QStringLiteral("selectmode"), SetMode(false)},
        // Clockwise turns: a quarter turn left is three quarters right.
        {QStringLiteral("rotate90left"), Turn(RotateFlip::Rotate270)},
        {QStringLiteral("rotate180left"), Turn(RotateFlip::Rotate180)},
        {QStringLiteral("rotate270left"), Turn(RotateFlip::Rotate90)},
        {QStringLiteral("rotate90right"), Turn(RotateFlip::Rotate90)},
        {QStringLiteral("rotate180right"), Turn(RotateFlip::Rotate180)},
        {QStringLiteral("rotate270right"), Turn(RotateFlip::Rotate270)},
        {QStringLiteral("mirrorx"), Turn(RotateFlip::FlipX)},
        {QStringLiteral("mirrory"), Turn(RotateFlip::FlipY)},
    };
    return commands;
}

} // namespace

void TSkinButton::ExecuteAction() const
{
    // The keys are lower case, so "ZoomIn" finds "zoomin". An unknown name returns before anything
    // is joined or stopped.
    const auto command = Commands().find(AsciiLower(Action));
    if (command == Commands().end())
        return;
    // Every command sees the picture at full resolution, even right after start-up.
    Middle->JoinFullPicture();
    if (command->second.NeedsPicture && !Middle->CurrentImage)
        return;
    if (command->second.StopsAnimation)
        Middle->StopAnimation();
    command->second.Run(*Middle);
}

} // namespace orrelin
