// SPDX-License-Identifier: MIT
#pragma once

#include "app/Settings.h"
#include "app/StartOptions.h"
#include "frames/CaptionFields.h"
#include "frames/GroupLink.h"
#include "picture/PictureSave.h"
#include "picture/Viewing.h"
#include "platform/Form.h"
#include "skin/FrameMetrics.h"
#include "toolbar/ToolbarLink.h"
#include "view/PanelLink.h"

#include <QFutureWatcher>
#include <QKeyCombination>

#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace orrelin {

struct GroupRects;
struct MiddleSkinValues;
class PicturePanel;
class Slideshow;
struct SaveTarget;
struct Skin;
class TfrmBottom;
class TfrmLeft;
class TfrmRight;
class TfrmTop;
class TFileDrop;
class ToolbarPanel;

// The middle window of the group: it wires the toolbar (Toolbar), the picture panel (Image2)
// and the four frame windows around it to the opening path (Viewer) and the skin in use, and
// places the group. The frames, the buttons and the panel reach it through their links.
class TfrmMiddle : public Form, public GroupLink, public ToolbarLink, public PanelLink {
    Q_OBJECT

public:
    explicit TfrmMiddle(StartOptions options);
    ~TfrmMiddle() override;

    bool RollingDown = false;
    bool RollingUp = false;
    bool RolledUp = false;
    int UnrolledHeight = 0; // the middle height when rolling up began
    bool IsActive = true;
    QString SkinDir;
    QString ImagePath;

    TfrmTop *frmTop = nullptr;
    TfrmRight *frmRight = nullptr;
    TfrmBottom *frmBottom = nullptr;
    TfrmLeft *frmLeft = nullptr;
    ToolbarPanel *Toolbar = nullptr;
    PicturePanel *Image2 = nullptr;
    TFileDrop *FileDrop1 = nullptr;
    Viewing *Viewer = nullptr;
    Slideshow *Slides = nullptr;
    // The shown picture was turned, mirrored or cropped since it was opened.
    bool Edited = false;
    PictureEdits Edits; // how: what saving it may do without decoding it

    [[nodiscard]] const StartOptions &Options() const { return Start; }

    // The links' view of the group (GroupLink, ToolbarLink, PanelLink).
    [[nodiscard]] bool IsActiveLook() const override { return IsActive; }
    [[nodiscard]] bool IsRolledUp() const override { return RolledUp; }
    [[nodiscard]] bool IsRolling() const override { return RollingUp || RollingDown; }
    [[nodiscard]] QString CaptionText() const override;
    [[nodiscard]] QString ProgramFolder() const override { return Start.ProgramFolder; }
    [[nodiscard]] QRect MiddleBounds() const override { return BoundsRect(); }
    [[nodiscard]] FrameSizes CurrentFrames() const override; // of the current look
    void MoveGroupBy(int dx, int dy) override;
    void PlaceWindowGroup(int x, int y, int width, int height) override;
    void SetRolledUp(bool value) override; // in tenth steps
    void MinimizeGroup() override;
    void CloseGroup() override;         // the settings are written as the middle window goes
    void FitWindowToPicture() override; // as the picture is now; 320 x 320 without one
    void SwitchSkin(const QString &folder) override;
    [[nodiscard]] const std::shared_ptr<const Skin> &SkinInUse() const override { return CurrentSkin; }
    bool RunViewerCommand(const QString &action) override;
    [[nodiscard]] QString CommandTitle(const QString &action) const override;
    [[nodiscard]] QString CommandToolTip(const QString &action) const override;
    void DrawButtonAtOnce(const TSkinButton &button) override;
    [[nodiscard]] bool IsMoveMode() const override;
    void ToolbarHeightChanged() override { LayoutPanels(); }
    void JoinFullPicture() override { Viewer->JoinFull(); }
    void PictureCropped(QSize size) override;
    bool Image2ContextPopup(std::optional<QPoint> at = std::nullopt) override;
    void PanelPainted() override;

    // Applies the group's rectangles in one batch, the title bar's too unless withTitleBar is
    // off, showing the windows when show is set: every move, resize and roll step comes here.
    void ApplyGroupRects(const GroupRects &rects, bool show = false, bool withTitleBar = true);
    // Renders the four frames for a middle rectangle of width x height; moves nothing.
    void RenderFrames(int width, int height);
    // The picture size at which the framed picture fits the screen in the current look.
    [[nodiscard]] QSize FitToScreen(int width, int height) const;
    // The group fitted to a picture of pictureSize, placed, rendered and repainted.
    void ShowPictureFitted(QSize pictureSize);

    // The application became active, or another one did: the frames and the buttons take the
    // look of the new state, and the title bar its opacity.
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();
    void ShowSkinInfo(); // the name, author and notes of the skin in use

    [[nodiscard]] int ToolbarHeight() const;
    // The middle height for a panel pictureHeight high under the toolbar, kept within int.
    [[nodiscard]] int MiddleHeightFor(int pictureHeight) const;
    [[nodiscard]] QColor WindowColor() const; // the skin's, around and under the picture

    // Reads the skin named by SkinDir and puts it in use.
    void LoadSkin();
    // Puts skin in use (none: nothing changes); nothing is placed or rendered, and the title
    // bar's opacity waits for the next change of activation.
    void ApplySkin(std::shared_ptr<const Skin> skin);
    [[nodiscard]] bool SkinSwitching() const { return PendingSkin != nullptr; }

    // Opens FileDrop1's first file; a folder opens its first picture that can be read.
    void FileDrop1Drop(QObject *sender = nullptr);
    void OpenFromDialog(); // cancelling changes nothing

    // Full screen (FullScreen.cpp): the picture alone on the screen the group is on, fitted and
    // never enlarged past 1:1 unless zoomed, on the skin's colour. Leaving puts the group back.
    void ToggleFullScreen();
    void EnterFullScreen();
    void LeaveFullScreen();
    [[nodiscard]] bool IsFullScreen() const { return FullScreen; }
    // The middle window's place as the settings store it: the windowed one, also in full
    // screen, and at the height it rolls down to while rolled up.
    [[nodiscard]] QRect WindowedBounds() const;

    // Commands that keys run besides the buttons' (frmMiddleInput.cpp).
    void Escape(); // leaves full screen, otherwise closes
    void CopyShownFile();
    void CopyShownPath();
    // Moves the shown file to the trash (or deletes it for good once the user confirms) and
    // shows its neighbour; a file that cannot be removed stays shown, and the panel says why.
    void TrashShownFile();
    void DeleteShownFile();
    // The file's menu: at the pointer over the picture, else in the middle of the picture.
    void ShowFileMenu();
    // Asks for a new name of the shown file and renames it in its folder; the caption, the
    // window's title and stepping follow the new name.
    void RenameShownFile();
    // Save As (frmMiddleSave.cpp): asks where, then writes the picture as shown off the GUI
    // thread; once saved the saved file is shown, no longer edited, and a failure is on the panel.
    void SaveShownAs();
    void SaveShownTo(const SaveTarget &target);

    // The shown file's name and the program's, for taskbars and window lists.
    void UpdateWindowTitle();
    // Reads the caption's facts anew, the shown file's place among the pictures too when
    // withPlace is set, and redraws the title bar when its text changed.
    void UpdateCaption(bool withPlace = false);

    // The slideshow (F5): it steps on by itself at the interval of the settings until the user
    // steps, presses a key or clicks the picture; held while minimised or rolled up.
    void ToggleSlideshow();
    void StopSlideshow();
    // Whether widget lies in one of the group's windows, whose keys the group answers.
    [[nodiscard]] bool IsGroupWidget(const QWidget *widget) const;
    // Runs the command of a key pressed on any window of the group; false when it has none.
    bool KeyDown(QKeyCombination key);

protected:
    void FormShow() override;
    void BoundsChanged() override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void InstallKeyFilter(); // keys reach whichever window of the group has the focus
    void ShowPicture(const QString &path, const PictureWithHalves &picture, QSize size);
    // The shown file was rewritten: its new picture in place, the view kept.
    void ShowReloaded(const QString &path, const PictureWithHalves &picture, QSize size);
    void ReportFailure(const QString &text); // on the panel and on standard error
    void LayoutPanels();
    void LayoutFullScreen();
    void RollStep(int x, int y, int width, int height, bool show);
    void UpdateAnimationPause(); // the animation and the slideshow, held while minimised or rolled up
    void ReadCaptionFacts(bool withPlace);
    void ReadShownPlace(CaptionFacts &facts, bool mayList);
    [[nodiscard]] QSize PictureOwnSize() const;
    [[nodiscard]] int ZoomPercentShown() const;
    void CaptionCheckLater(); // after this turn of the event loop, once for any number of asks
    void ApplicationStateChanged(Qt::ApplicationState state);
    void RenderFramesInPlace();
    void SkinSwitched(); // places and renders the group in it and shows its information
    [[nodiscard]] const MiddleSkinValues &SkinValues() const;
    // Removes the shown file with remove (an error text, empty on success) and shows its
    // neighbour; done names what happened for the panel.
    void RemoveShownFile(const std::function<QString(const QString &)> &remove, const QString &done);

    StartOptions Start;
    std::shared_ptr<const Skin> CurrentSkin;
    // The read of a skin asked for from the menu, while it runs.
    std::unique_ptr<QFutureWatcher<std::shared_ptr<const Skin>>> PendingSkin;
    bool FullScreen = false;
    QRect Windowed;                                 // the middle window's bounds before full screen
    QPoint StoredPlace{Settings{}.X, Settings{}.Y}; // the place the settings gave at start
    bool WindowedStale = false;        // the picture changed shape in full screen: leaving fits it anew
    QSize ShownSize;                   // the shown picture's own size, also while a reduced copy shows
    std::optional<CaptionFacts> Facts; // none while no picture shows
    bool PlaceDue = false;             // the shown file's place is still to be read from its folder
    bool CaptionCheckQueued = false;
    // The shown file's folder, while the caption shows its place: pictures added or removed
    // there change the count at once.
    QFileSystemWatcher *PlaceWatcher = nullptr;
};

} // namespace orrelin
