// SPDX-License-Identifier: MIT
#pragma once

#include "app/WindowGroup.h"
#include "frames/GroupLink.h"
#include "picture/FileStamp.h"
#include "picture/Halves.h"
#include "picture/Viewing.h"
#include "platform/Form.h"
#include "skin/FrameMetrics.h"
#include "toolbar/ToolbarLink.h"
#include "toolbar/ToolbarPanel.h"
#include "view/PanelPainter.h"
#include "view/ViewRules.h"

#include <QColor>
#include <QDir>
#include <QFutureWatcher>
#include <QImage>
#include <QKeyCombination>
#include <QPoint>
#include <QRectF>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orrelin {

class Animation;
struct ButtonSet;
class FrameWindow;
struct Skin;
class TfrmBottom;
class TfrmLeft;
class TfrmRight;
class TfrmTop;
class TFileDrop;
class TSkinButton;

// Where the program stands: the folder of its skins and button sets, its settings file and
// the command-line arguments after the program name.
struct StartOptions {
    QString ProgramFolder;
    QString SettingsPath;
    QStringList Arguments;
    // How long a file must stand unchanged, by AheadClock, before a decode ahead of it is trusted.
    std::chrono::nanoseconds AheadSettle = SettleTime;
    // The bytes of pictures decoded ahead held at most; 0 for PictureAhead's default.
    qint64 AheadBytes = 0;
    WallClock AheadClock = SystemWallClock;
};

// The middle window of the group, the toolbar above the picture panel. It owns the group's
// shared state and the four frame windows around it, which reach it as their GroupLink, and the
// toolbar's buttons, which reach it as their ToolbarLink.
class TfrmMiddle : public Form, public GroupLink, public ToolbarLink {
    Q_OBJECT

public:
    explicit TfrmMiddle(StartOptions options);
    ~TfrmMiddle() override;

    // Shared state of the group.
    bool MoveMode = true;
    int Zoom = 1;
    double PanX = 0;
    double PanY = 0;
    bool RollingDown = false;
    bool RollingUp = false;
    std::optional<QImage> CurrentImage; // none until a picture is opened; empty if unreadable
    bool RolledUp = false;
    int UnrolledHeight = 0; // the middle height when rolling up began
    bool IsActive = true;
    QString SkinDir;
    QString ButtonSetDir;
    QString ImagePath;
    FrameMetrics SkinFrames;
    int BackgroundColor[3] = {255, 255, 255}; // red, green, blue as read; low 8 bits count
    int AlphaActive = 255;
    int AlphaInActive = 255;
    QString Caption;
    QImage SkinBackground;

    TfrmTop *frmTop = nullptr;
    TfrmRight *frmRight = nullptr;
    TfrmBottom *frmBottom = nullptr;
    TfrmLeft *frmLeft = nullptr;
    ToolbarPanel *Toolbar = nullptr;
    QWidget *Image2 = nullptr;

    // Picture view state.
    TFileDrop *FileDrop1 = nullptr;
    // The way from a path to the picture shown: opening, stepping through the folder (which
    // starts as the working folder), decoding ahead.
    Viewing *Viewer = nullptr;
    bool Dragging = false; // a button went down on Image2 and is not yet up
    int PanMouseX = 0;     // the cursor's screen position at the last pan step
    int PanMouseY = 0;
    QRectF SelectionRect; // Image2 pixels; negative sides when dragged left or up

    [[nodiscard]] const StartOptions &Options() const { return Start; }

    // The frames' and the buttons' view of the group.
    [[nodiscard]] bool IsActiveLook() const override { return IsActive; }
    [[nodiscard]] bool IsRolledUp() const override { return RolledUp; }
    [[nodiscard]] QString CaptionText() const override { return Caption; }
    [[nodiscard]] QString ProgramFolder() const override { return Start.ProgramFolder; }
    [[nodiscard]] QRect MiddleBounds() const override { return BoundsRect(); }
    void MoveGroupBy(int dx, int dy) override;
    [[nodiscard]] QString CommandToolTip(const QString &action) const override;
    bool RunViewerCommand(const QString &action) override;

    // Frame sizes of the current look, read anew at each use.
    [[nodiscard]] FrameSizes CurrentFrames() const override
    {
        return FrameSizesFor(SkinFrames, IsActive, RolledUp);
    }
    [[nodiscard]] int LeftFrameWidth() const { return CurrentFrames().Left; }
    [[nodiscard]] int RightFrameWidth() const { return CurrentFrames().Right; }
    [[nodiscard]] int TopFrameHeight() const { return CurrentFrames().Top; }
    [[nodiscard]] int BottomFrameHeight() const { return CurrentFrames().Bottom; }

    // Places the five windows around the middle rectangle in one batch, then shows the frames
    // whose visibility property is still off (the lower three not while rolled up).
    void PlaceWindowGroup(int x, int y, int width, int height) override;
    // Applies the group's rectangles in one batch, the title bar's too unless withTitleBar is
    // off, showing the windows too when show is set; the one way every move, resize and roll
    // step reaches the windows.
    void ApplyGroupRects(const GroupRects &rects, bool show = false, bool withTitleBar = true);
    // Renders the four frames for a middle rectangle of width x height; moves nothing.
    void RenderFrames(int width, int height);
    // The picture size at which the framed picture fits the screen in the current look.
    [[nodiscard]] QSize FitToScreen(int width, int height) const;

    // Rolls the group up to its title bar (true) or down again (false) in tenth steps.
    void SetRolledUp(bool value) override;

    // The application became active, or another one did: the frames and the toolbar buttons
    // take the look of the new state, and the title bar its opacity.
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();
    // Minimises the group's one window: the window manager takes it to the taskbar.
    void MinimizeGroup() override;
    // Shows the name, author and notes of the skin in use in a message box.
    void ShowSkinInfo();

    [[nodiscard]] int ToolbarHeight() const { return ToolbarPanelHeight; }
    // The middle window's height for a picture panel pictureHeight high under the toolbar, kept
    // within int: a button set may declare any toolbar height.
    [[nodiscard]] int MiddleHeightFor(int pictureHeight) const;
    void SetToolbarHeight(int height);
    [[nodiscard]] QColor WindowColor() const;

    // The folder of the skin in use, ending in "/".
    [[nodiscard]] QString SkinFolderPath() const override;
    // Reads the skin named by SkinDir and puts it in use (ApplySkin).
    void LoadSkin();
    // Puts skin in use (none: nothing changes): the middle window takes its values and each
    // frame the skin itself. The title bar's opacity waits for the next change of activation;
    // nothing is placed or rendered, and the picture panel is repainted only while no picture
    // was ever opened.
    void ApplySkin(std::shared_ptr<const Skin> skin);
    // The skin in use; null until the first load.
    [[nodiscard]] const std::shared_ptr<const Skin> &SkinInUse() const override { return CurrentSkin; }
    // Switches to the skin in the folder of that name under Skins: it is read off the GUI
    // thread, then becomes SkinDir and is put in use, the group placed and rendered in it and
    // its information shown. A switch asked for while another reads takes its place.
    void SwitchSkin(const QString &folder) override;
    // Whether a skin asked for is still being read.
    [[nodiscard]] bool SkinSwitching() const { return PendingSkin != nullptr; }

    // Replaces the toolbar's buttons with those of the set named by ButtonSetDir and takes its
    // toolbar height; repainting is left to the caller.
    void LoadButtonSet();
    // Makes the toolbar's buttons from set, the mode buttons selected after MoveMode, and takes
    // its toolbar height when it gives one; repainting is left to the caller.
    void ApplyButtonSet(const ButtonSet &set);
    // Switches to the button set in buttonSetDir, relative to the program folder: it is read
    // off the GUI thread, then becomes ButtonSetDir and the toolbar is made from it and
    // repainted. A switch asked for while another reads takes its place.
    void SwitchButtonSet(const QString &buttonSetDir);
    // Whether a button set asked for is still being read.
    [[nodiscard]] bool ButtonSetSwitching() const { return PendingButtonSet != nullptr; }

    // Opens FileDrop1's first file with Viewer; the others are ignored. A folder opens its first
    // picture that can be read.
    void FileDrop1Drop(QObject *sender = nullptr);
    // Opens the file chosen in the open dialog; cancelling changes nothing.
    void OpenFromDialog();
    // Fits the group to a picture of pictureSize, places it, renders the frames and repaints
    // the panel.
    void ShowPictureFitted(QSize pictureSize);
    // The title bar's fit button: the group fitted to the picture as it is now, turned, cropped
    // or on an animation's frame; 320 x 320 without a picture.
    void FitWindowToPicture() override;
    // Puts the full picture in place of the reduced copy shown first, waiting for the decode of
    // the shown file if need be; nothing to do otherwise. Whatever reads or changes the
    // picture's pixels or size, other than painting it, calls this first.
    void JoinFullPicture() { Viewer->JoinFull(); }
    // The size the panel shows a picture of a given size at, for decodes off the GUI thread.
    [[nodiscard]] std::function<QSize(QSize)> ShownSizeFunction() const;

    // Plays the shown picture when it is animated, from the frame on the panel, its first.
    void PlayAnimation();
    // Stops the animation at the frame shown, which stays as a still picture for commands to act on.
    void StopAnimation();
    // The shown picture's animation, or null for a still picture or a stopped one.
    [[nodiscard]] Animation *ShownAnimation() const { return Playing.get(); }

    // What Image2 shows now.
    [[nodiscard]] PanelView Image2View() const;
    void Image2Resize();
    void Image2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image2MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void Image2MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    // The toolbar's view of the window.
    void DrawButtonAtOnce(const TSkinButton &button) override;
    [[nodiscard]] QString CommandTitle(const QString &action) const override;
    void ShowButtonSetMenu() override;
    // Switches to the button set in the folder of that name under Buttons.
    void DUMMYITEM1Click(const QString &folder);

    // Runs the desktop's menu for the shown file at the cursor (or at a given screen point) and
    // carries out the chosen entry; the picture stays shown. False when no menu opened: no
    // picture yet, or its file has gone.
    bool Image2ContextPopup(std::optional<QPoint> at = std::nullopt);

    // Full screen (FullScreen.cpp): the picture alone on the screen the group is on, fitted and
    // never enlarged past 1:1 unless zoomed, on the skin's colour; frames and toolbar hidden.
    // Leaving puts the group back where it stood, in the same look.
    void ToggleFullScreen();
    void EnterFullScreen();
    void LeaveFullScreen();
    [[nodiscard]] bool IsFullScreen() const { return FullScreen; }
    // The middle window's place as the settings store it: the windowed one, also in full screen,
    // and at the height it rolls down to while rolled up.
    [[nodiscard]] QRect WindowedBounds() const;
    // How long the pointer stays over a full-screen picture without moving before it hides.
    int PointerHideMs = 2000;
    // The pointer moved over the group: in full screen it shows again, and hides once it rests.
    void PointerMoved();
    // Whether the pointer is still to hide once its rest is long enough.
    [[nodiscard]] bool PointerHidePending() const { return PointerTimer.isActive(); }

    // Commands that keys run besides the buttons' (frmMiddleInput.cpp).
    // Ends the program; the settings are written as the middle window goes.
    void CloseGroup() override;
    // Esc: leaves full screen, otherwise closes.
    void Escape();
    // The shown file (or its path) onto the clipboard, as the file's menu puts it.
    void CopyShownFile();
    void CopyShownPath();
    // Moves the shown file to the trash and shows its neighbour in the folder: the next, or the
    // previous at the end; with none left the panel empties. A file that cannot be trashed stays
    // shown, and the panel says why.
    void TrashShownFile();
    // As TrashShownFile, but removes the file for good once the user confirms.
    void DeleteShownFile();
    // The file's menu from the keyboard: at the pointer when it is over the picture, else in
    // the middle of the picture.
    void ShowFileMenu();

    // A short message over the picture, until the next command or for a few seconds; over an
    // empty panel, until a picture shows.
    void ShowPanelMessage(const QString &text);
    // The message has been seen: it goes, unless the panel would be left empty.
    void ClearPanelMessage();
    // Whether a picture with pixels is on the panel.
    [[nodiscard]] bool PictureShown() const { return CurrentImage && !CurrentImage->isNull(); }
    [[nodiscard]] const QString &PanelMessage() const { return Image2Message; }
    int PanelMessageMs = 4000;

    // The native window's title for taskbars and window lists: the shown file's name and the
    // program's.
    void UpdateWindowTitle();
    // Whether a key pressed in widget reaches the group: widget lies in one of its windows.
    [[nodiscard]] bool IsGroupWidget(const QWidget *widget) const;
    // Runs the command of a key pressed on any window of the group; false when the key has none.
    bool KeyDown(QKeyCombination key);
    // The wheel over the picture: steps through the folder, or with Ctrl zooms about the pointer.
    void Image2Wheel(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers, QPointF at);

protected:
    void FormShow() override;
    void BoundsChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    // Viewer's word: a picture decoded from path in place of the one shown, with the group
    // fitted to size, its own size also when picture is a reduced copy.
    void ShowPicture(const QString &path, const PictureWithHalves &picture, QSize size);
    // Viewer's word: the full picture in place of the reduced copy shown.
    void ShowFullPicture(const PictureWithHalves &full);
    // Viewer's word: the picture shown is being left; handed back while it is as decoded.
    void LeavePicture(qint64 key);
    // Says on the panel and on standard error why something failed.
    void ReportFailure(const QString &text);
    void DropPanelMessage();
    void ShowCommandLinePicture(const QString &argument);
    bool Image2WindowProc(QEvent *event);
    void LayoutPanels();
    // One step of the roll animation: the lower windows at middle height height.
    void RollStep(int x, int y, int width, int height, bool show);
    // Holds the animation while the picture cannot be seen: minimised or rolled up.
    void UpdateAnimationPause();
    void ShowAnimationFrame(const QImage &frame);
    void ApplicationStateChanged(Qt::ApplicationState state);
    // Renders the four frames in the current look where they stand.
    void RenderFramesInPlace();

    StartOptions Start;
    std::shared_ptr<const Skin> CurrentSkin;
    // The reads of a skin or a button set asked for from the menus, while they run.
    std::unique_ptr<QFutureWatcher<std::shared_ptr<const Skin>>> PendingSkin;
    std::unique_ptr<QFutureWatcher<std::shared_ptr<const ButtonSet>>> PendingButtonSet;
    // The skin just switched to is in use: places and renders the group in it and shows its
    // information.
    void SkinSwitched();
    int ToolbarPanelHeight = 53;
    bool FiltersInstalled = false;
    PictureLevels Image2Levels; // halved copies of CurrentImage for painting it small
    std::unique_ptr<Animation> Playing;
    bool FullScreen = false;
    QRect Windowed;             // the middle window's bounds before full screen
    bool WindowedStale = false; // the picture changed shape in full screen: leaving fits it anew
    QSize ShownSize;            // the shown picture's own size, also while a reduced copy shows
    QTimer PointerTimer;
    bool PointerHidden = false;
    void ShowPointer();
    void HidePointer();
    void LayoutFullScreen();
    // Keys reach whichever window of the group has the focus; they all answer alike.
    void InstallKeyFilter();
    QString Image2Message;
    QTimer Image2MessageTimer;
    WheelSteps StepWheel;       // the wheel's steps through the folder
    WheelSteps ZoomWheel;       // the wheel's zoom steps with Ctrl
    bool PanButtonDown = false; // the drag on Image2 pans whatever the mode (the middle button)
    // Removes the shown file with remove (an error text on failure, empty on success) and shows
    // its neighbour; done names what happened for the panel.
    void RemoveShownFile(const std::function<QString(const QString &)> &remove, const QString &done);
    static constexpr std::chrono::milliseconds StartupGrace{500};
};

} // namespace orrelin
