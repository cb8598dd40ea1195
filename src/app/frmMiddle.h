// SPDX-License-Identifier: MIT
#pragma once

#include "app/WindowGroup.h"
#include "platform/Form.h"
#include "skin/FrameMetrics.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <optional>

namespace orrelin {

class TfrmBottom;
class TfrmLeft;
class TfrmRight;
class TfrmTop;

// Where the program stands: the folder of its skins and button sets, its settings file and
// the command-line arguments after the program name.
struct StartOptions {
    QString ProgramFolder;
    QString SettingsPath;
    QStringList Arguments;
};

// The middle window of the group, the toolbar above the picture panel. It owns the group's
// shared state and the four frame windows around it.
class TfrmMiddle : public Form {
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
    std::optional<QImage> ToolbarBackground;

    TfrmTop *frmTop = nullptr;
    TfrmRight *frmRight = nullptr;
    TfrmBottom *frmBottom = nullptr;
    TfrmLeft *frmLeft = nullptr;
    QWidget *Toolbar = nullptr;
    QWidget *Image2 = nullptr;

    [[nodiscard]] const StartOptions &Options() const { return Start; }

    // Frame sizes of the current look, read anew at each use.
    [[nodiscard]] FrameSizes CurrentFrames() const { return FrameSizesFor(SkinFrames, IsActive, RolledUp); }
    [[nodiscard]] int LeftFrameWidth() const { return CurrentFrames().Left; }
    [[nodiscard]] int RightFrameWidth() const { return CurrentFrames().Right; }
    [[nodiscard]] int TopFrameHeight() const { return CurrentFrames().Top; }
    [[nodiscard]] int BottomFrameHeight() const { return CurrentFrames().Bottom; }

    // Places the five windows around the middle rectangle in one batch, then shows the frames
    // whose visibility property is still off (the lower three not while rolled up).
    void PlaceWindowGroup(int x, int y, int width, int height);
    // Renders the four frames for a middle rectangle of width x height; moves nothing.
    void RenderFrames(int width, int height);
    // The picture size at which the framed picture fits the screen in the current look.
    [[nodiscard]] QSize FitToScreen(int width, int height) const;

    [[nodiscard]] int ToolbarHeight() const { return ToolbarPanelHeight; }
    void SetToolbarHeight(int height);
    [[nodiscard]] QColor WindowColor() const;

    // The folder of the skin in use, ending in "/".
    [[nodiscard]] QString SkinFolderPath() const;
    void LoadSkin();
    void LoadButtonSet();

    // Runs the desktop's menu for the shown file at the cursor and carries out the chosen entry;
    // the picture stays shown. False when no menu opened: no picture yet, or its file has gone.
    bool Image2ContextPopup();

protected:
    void FormShow() override;
    void BoundsChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void ShowCommandLinePicture(const QString &argument);
    bool Image2WindowProc(QEvent *event);
    bool ToolbarWindowProc(QEvent *event);
    void LayoutPanels();

    StartOptions Start;
    int ToolbarPanelHeight = 53;
    bool FiltersInstalled = false;
};

} // namespace orrelin
