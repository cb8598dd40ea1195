// SPDX-License-Identifier: MIT
#include "app/ViewerCommands.h"

#include "app/frmMiddle.h"
#include "picture/Picture.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"
#include "view/PicturePanel.h"
#include "view/ViewRules.h"

#include <QKeySequence>

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace orrelin {

namespace {

// One entry of the command table. RunViewerCommand looks it up by name and reads the flags before
// Run: it joins the full decode, gives up when a needed picture is absent, stops the animation,
// and only then calls Run with the group's middle window. The helpers below fill entries by
// position, so a new field belongs at the end or every initialiser has to follow.
struct Command {
    const char *Title = "";
    bool NeedsPicture = false;
    std::function<void(TfrmMiddle &)> Run;
    bool StopsAnimation = false; // it acts on the frame shown, which then stays
    // It reads or changes the picture's pixels or size, so it waits for a reduced copy's full
    // decode; every other command answers at once.
    bool NeedsFullPicture = false;
};

// Turns or mirrors the shown picture in place; a quarter turn also swaps the picture panel's
// sides, so the turned picture keeps its proportions under a toolbar of unchanged height.
Command Turn(const char *title, RotateFlip how)
{
    // The flags around the lambda read, in order: needs a picture, stops the animation, needs the
    // full picture.
    return {title, true,
            [how](TfrmMiddle &m) {
                // Edited makes ShowReloaded keep this picture when the file changes on disk;
                // Edits.Turn adds this turn to those made before.
                m.Edited = true;
                m.Edits.Turn = TurnedFurther(m.Edits.Turn, how);
                // CurrentImage is dereferenced untested: NeedsPicture has RunViewerCommand return
                // before Run when there is none.
                RotateFlipPicture(*m.Image2->CurrentImage, how);
                if (how == RotateFlip::Rotate90 || how == RotateFlip::Rotate270) {
                    // The old panel size is read before the group is placed, since placing lays
                    // the panel out anew. A panel 400 wide and 300 high gives a window 300 wide,
                    // and 400 plus the toolbar's height high.
                    const QSize panel = m.Image2->size();
                    m.PlaceWindowGroup(m.Left(), m.Top(), panel.height(), m.MiddleHeightFor(panel.width()));
                }
                m.Image2->update();
            },
            true, true};
}

// The panel's mode and the toolbar's buttons are set together so that they agree. No picture is
// needed, so the mode can be chosen before one is open.
Command SetMode(const char *title, bool moveMode)
{
    return {title, false, [moveMode](TfrmMiddle &m) {
                m.Image2->MoveMode = moveMode;
                m.Toolbar->UpdateModeButtons(moveMode);
            }};
}

// next maps the present zoom to the new one. It is a plain function pointer, so a lambda passed
// here, such as the constant 1 of zoomactual, may capture nothing.
Command SetZoom(const char *title, int (*next)(int))
{
    return {title, false,
            [next](TfrmMiddle &m) {
                m.Image2->Zoom = next(m.Image2->Zoom);
                m.Image2->update();
            },
            true, true};
}

// Moves the view of a zoomed picture by a tenth; the whole picture shows otherwise and stays.
Command Pan(const char *title, int dx, int dy)
{
    // dx and dy give only the direction, -1, 0 or 1. An animation plays on while the view moves,
    // unlike with turns and zooms.
    return {title, true, [dx, dy](TfrmMiddle &m) { m.Image2->PanByTenth(dx, dy); }, false, true};
}

// Wraps a member that takes no arguments. All flags stay false, so the member is called with or
// without a picture and without waiting for a full decode.
Command Do(const char *title, void (TfrmMiddle::*member)())
{
    return {title, false, [member](TfrmMiddle &m) { (m.*member)(); }};
}

const std::map<QString, Command> &Commands()
{
    // Built on the first call and never changed after, so iterators into it stay valid. Keys must
    // be lower case: lookups lower the action first, and a key with a capital would never be
    // found.
    static const std::map<QString, Command> commands = {
        {QStringLiteral("open"), Do("Open a picture", &TfrmMiddle::OpenFromDialog)},
        {QStringLiteral("next"), {"Next picture", false, [](TfrmMiddle &m) { m.Viewer->Step(+1); }}},
        {QStringLiteral("prev"), {"Previous picture", false, [](TfrmMiddle &m) { m.Viewer->Step(-1); }}},
        {QStringLiteral("first"), {"First picture", false, [](TfrmMiddle &m) { m.Viewer->First(); }}},
        {QStringLiteral("last"), {"Last picture", false, [](TfrmMiddle &m) { m.Viewer->Last(); }}},
        {QStringLiteral("zoomin"), SetZoom("Zoom in", ZoomedIn)},
        {QStringLiteral("zoomout"), SetZoom("Zoom out", ZoomedOut)},
        {QStringLiteral("zoomactual"), SetZoom("Actual size", [](int) { return 1; })},
        {QStringLiteral("zoom100"),
         {"Picture pixels (100%)", true, [](TfrmMiddle &m) { m.Image2->ZoomToPicturePixels(); }, true, true}},
        {QStringLiteral("panup"), Pan("Pan up", 0, -1)},
        {QStringLiteral("pandown"), Pan("Pan down", 0, 1)},
        {QStringLiteral("panleft"), Pan("Pan left", -1, 0)},
        {QStringLiteral("panright"), Pan("Pan right", 1, 0)},
        {QStringLiteral("movemode"), SetMode("Move mode", true)},
        {QStringLiteral("selectmode"), SetMode("Select mode", false)},
        // Clockwise turns: a quarter turn left is three quarters right.
        {QStringLiteral("rotate90left"), Turn("Turn a quarter left", RotateFlip::Rotate270)},
        {QStringLiteral("rotate180left"), Turn("Turn halfway", RotateFlip::Rotate180)},
        {QStringLiteral("rotate270left"), Turn("Turn three quarters left", RotateFlip::Rotate90)},
        {QStringLiteral("rotate90right"), Turn("Turn a quarter right", RotateFlip::Rotate90)},
        {QStringLiteral("rotate180right"), Turn("Turn halfway", RotateFlip::Rotate180)},
        {QStringLiteral("rotate270right"), Turn("Turn three quarters right", RotateFlip::Rotate270)},
        {QStringLiteral("mirrorx"), Turn("Mirror left to right", RotateFlip::FlipX)},
        {QStringLiteral("mirrory"), Turn("Mirror top to bottom", RotateFlip::FlipY)},
        {QStringLiteral("close"), Do("Close", &TfrmMiddle::CloseGroup)},
        {QStringLiteral("fullscreen"), Do("Full screen", &TfrmMiddle::ToggleFullScreen)},
        {QStringLiteral("escape"), Do("Leave full screen, or close", &TfrmMiddle::Escape)},
        {QStringLiteral("copy"), Do("Copy the file", &TfrmMiddle::CopyShownFile)},
        {QStringLiteral("copypath"), Do("Copy the file's path", &TfrmMiddle::CopyShownPath)},
        {QStringLiteral("trash"), Do("Move to the trash", &TfrmMiddle::TrashShownFile)},
        {QStringLiteral("delete"), Do("Delete for good", &TfrmMiddle::DeleteShownFile)},
        {QStringLiteral("filemenu"), Do("The file's menu", &TfrmMiddle::ShowFileMenu)},
        {QStringLiteral("rename"), Do("Rename the file", &TfrmMiddle::RenameShownFile)},
        {QStringLiteral("saveas"), Do("Save the picture as shown", &TfrmMiddle::SaveShownAs)},
        {QStringLiteral("slideshow"), Do("Start or stop the slideshow", &TfrmMiddle::ToggleSlideshow)},
    };
    return commands;
}

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;

// Both searches take the first match, so moving a row can change a tooltip. Each action must be
// spelt as in Commands, in lower case, or its key runs nothing. A symbol key is listed without
// Shift, because ActionForKey removes it before comparing.
constexpr KeyBinding Bindings[] = {
    {Qt::Key_Right, "next"},
    {Qt::Key_Space, "next"},
    {Qt::Key_PageDown, "next"},
    {Qt::Key_Left, "prev"},
    {Qt::Key_Backspace, "prev"},
    {Qt::Key_PageUp, "prev"},
    {Qt::Key_Home, "first"},
    {Qt::Key_End, "last"},
    {Qt::Key_Plus, "zoomin"},
    {Qt::Key_Equal, "zoomin"},
    {Ctrl | Qt::Key_Equal, "zoomin"},
    {Ctrl | Qt::Key_Plus, "zoomin"},
    {Qt::Key_Minus, "zoomout"},
    {Ctrl | Qt::Key_Minus, "zoomout"},
    {Qt::Key_1, "zoomactual"},
    {Ctrl | Qt::Key_0, "zoomactual"},
    {Qt::Key_Z, "zoom100"},
    {Qt::Key_Up, "panup"},
    {Qt::Key_Down, "pandown"},
    {Shift | Qt::Key_Left, "panleft"},
    {Shift | Qt::Key_Right, "panright"},
    {Qt::Key_R, "rotate90right"},
    {Ctrl | Qt::Key_R, "rotate90right"},
    {Shift | Qt::Key_R, "rotate90left"},
    {Ctrl | Shift | Qt::Key_R, "rotate90left"},
    {Qt::Key_H, "mirrorx"},
    {Qt::Key_V, "mirrory"},
    {Qt::Key_M, "movemode"},
    {Qt::Key_S, "selectmode"},
    {Qt::Key_F5, "slideshow"},
    {Qt::Key_F11, "fullscreen"},
    {Qt::Key_F, "fullscreen"},
    {Qt::Key_Escape, "escape"},
    {Qt::Key_Q, "close"},
    {Ctrl | Qt::Key_Q, "close"},
    {Ctrl | Qt::Key_W, "close"},
    {Ctrl | Qt::Key_O, "open"},
    {Ctrl | Qt::Key_S, "saveas"},
    {Ctrl | Qt::Key_C, "copy"},
    {Ctrl | Shift | Qt::Key_C, "copypath"},
    {Qt::Key_Delete, "trash"},
    {Shift | Qt::Key_Delete, "delete"},
    {Qt::Key_F2, "rename"},
    {Qt::Key_Menu, "filemenu"},
    {Shift | Qt::Key_F10, "filemenu"},
};

// The keys on which ActionForKey drops Shift. A binding of Shift with one of these could never
// match, so a key that needs a Shift command of its own must stay out of this list.
bool IsSymbolKey(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
    case Qt::Key_0:
    case Qt::Key_1:
        return true;
    default:
        return false;
    }
}

} // namespace

bool RunViewerCommand(TfrmMiddle &middle, const QString &action)
{
    const auto command = Commands().find(AsciiLower(action));
    if (command == Commands().end())
        return false;
    // Whatever else the user asks for ends the slideshow first: its next step would undo it.
    if (command->first != u"slideshow")
        middle.StopSlideshow();
    // A message on the panel lasts until the next thing the user does.
    middle.Image2->ClearPanelMessage();
    // Those that act on the picture see it at full resolution, even right after start-up;
    // stepping, opening and closing do not wait for a decode of a picture being left.
    if (command->second.NeedsFullPicture)
        middle.JoinFullPicture();
    // Still true, since the command exists; by now the slideshow has been stopped and the panel's
    // message cleared.
    if (command->second.NeedsPicture && !middle.Image2->CurrentImage)
        return true;
    // Stopped before Run, so that no later frame replaces the one the command works on.
    if (command->second.StopsAnimation)
        middle.Image2->StopAnimation();
    // The middle window is used again after this call, so no command may destroy it before
    // returning.
    command->second.Run(middle);
    // Run may have changed the zoom, the edited mark or the picture, all of which the caption can
    // show.
    middle.UpdateCaption();
    return true;
}

QString CommandTitle(const QString &action)
{
    const auto command = Commands().find(AsciiLower(action));
    // Titles are read as Latin-1, so other characters in the table would come out wrong.
    return command == Commands().end() ? QString() : QString::fromLatin1(command->second.Title);
}

std::span<const KeyBinding> KeyBindings()
{
    return Bindings;
}

QString ActionForKey(QKeyCombination key)
{
    // The mask drops the keypad modifier, which is how the keypad's plus finds the row of the main
    // one. Alt and Meta are kept so that they prevent a match: Alt+Right finds nothing instead of
    // running next.
    Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                                 Qt::AltModifier | Qt::MetaModifier);
    // Ctrl+Shift+Equal becomes Ctrl+Equal and zooms in, while Ctrl+Shift+R keeps its Shift and
    // turns left instead of right.
    if (IsSymbolKey(key.key()))
        modifiers &= ~Qt::ShiftModifier;
    const QKeyCombination plain(modifiers, key.key());
    const auto found = std::find_if(std::begin(Bindings), std::end(Bindings),
                                    [&](const KeyBinding &b) { return b.Key == plain; });
    return found == std::end(Bindings) ? QString() : QString::fromLatin1(found->Action);
}

QString CommandToolTip(const QString &action)
{
    QString title = CommandTitle(action);
    if (title.isEmpty())
        return {};
    // The title lookup lowers the name for itself; the key table is compared letter for letter, so
    // it needs the lowered name here too.
    const QString lowered = AsciiLower(action);
    const auto found = std::find_if(std::begin(Bindings), std::end(Bindings),
                                    [&](const KeyBinding &b) { return lowered == QLatin1String(b.Action); });
    // rotate180right, for one, has no key and shows just "Turn halfway".
    if (found == std::end(Bindings))
        return title;
    // Both parts go in with one arg call, so a percent sign in a title is not taken for a place
    // marker: zoom100 gives "Picture pixels (100%) (Z)".
    return QStringLiteral("%1 (%2)").arg(title, QKeySequence(found->Key).toString(QKeySequence::NativeText));
}

bool TfrmMiddle::RunViewerCommand(const QString &action)
{
    // The namespace must be named: inside the class the bare name finds this member, which hides
    // the free function. CommandToolTip below needs it for the same reason.
    return orrelin::RunViewerCommand(*this, action);
}

QString TfrmMiddle::CommandToolTip(const QString &action) const
{
    return orrelin::CommandToolTip(action);
}

} // namespace orrelin
