// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"

#include "app/Settings.h"
#include "app/Slideshow.h"
#include "app/WindowGroup.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "picture/Picture.h"
#include "platform/Application.h"
#include "platform/FormGroup.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/StartupTrace.h"
#include "platform/WindowBatch.h"
#include "platform/WindowSystem.h"
#include "skin/Skin.h"
#include "skin/SkinDescription.h"
#include "skin/SkinThreads.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"
#include "view/FileDrop.h"
#include "view/PicturePanel.h"
#include "view/ViewRules.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

namespace orrelin {

namespace {

constexpr std::chrono::milliseconds StartupGrace{500};

} // namespace

TfrmMiddle::TfrmMiddle(StartOptions options) : Form(nullptr), Start(std::move(options))
{
    setWindowTitle(QString::fromUtf16(ApplicationTitle));
    Toolbar = new ToolbarPanel(this, this);
    Image2 = new PicturePanel(*this, this);
    FileDrop1 = new TFileDrop(this);
    FileDrop1->SetEnableDrop(true);
    FileDrop1->SetDropControl(Image2);
    FileDrop1->OnDrop = [this](QObject *sender) { FileDrop1Drop(sender); };
    ViewingOptions viewing;
    viewing.Folder = QDir::currentPath();
    viewing.Settle = Start.AheadSettle;
    viewing.AheadBytes = Start.AheadBytes;
    viewing.Clock = Start.AheadClock;
    Viewer = new Viewing(std::move(viewing), this);
    Slides = new Slideshow(this);
    // A picture still decoding gets a whole interval more rather than being passed over.
    Slides->Step = [this] {
        if (!Viewer->IsOpening())
            Viewer->Step(+1);
    };
    Viewer->ShownSizeNow = [this] {
        // Fitted as the group stands now; a decode must not reach back into the window.
        // In device pixels: a decode at the shown size in points would be blurred on a screen
        // of more pixels than points.
        return [screen = ScreenSize(), frames = CurrentFrames(), ratio = devicePixelRatioF()](QSize full) {
            return orrelin::FitToScreen(full, screen, frames, ratio) * ratio;
        };
    };
    connect(Viewer, &Viewing::Asked, Image2, &PicturePanel::DropPanelMessage);
    connect(Viewer, &Viewing::Show, this, &TfrmMiddle::ShowPicture);
    connect(Viewer, &Viewing::ShowFull, Image2, &PicturePanel::ShowFullPicture);
    // The picture left is handed back while it is as decoded, to be shown again at once.
    connect(Viewer, &Viewing::Leaving, this, [this](qint64 key) {
        if (auto picture = Image2->ReleasePicture(key))
            Viewer->Keep(std::move(*picture));
    });
    connect(Viewer, &Viewing::Failed, this, &TfrmMiddle::ReportFailure);
    connect(Viewer, &Viewing::Reloaded, this, &TfrmMiddle::ShowReloaded);
    connect(Viewer, &Viewing::ShownRemoved, this, [this](const QString &path) {
        if (path == ImagePath)
            Image2->ShowPanelMessage(QStringLiteral("%1 was deleted or moved away")
                                         .arg(QFileInfo(PathForDisplay(path)).fileName()));
    });
    connect(Viewer, &Viewing::FolderFailed, this, [this](const QString &text) { ShowErrorBox(this, text); });
    FormCreate();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TfrmMiddle::ApplicationStateChanged);
    connect(&Group(), &FormGroup::SystemMoveEnded, this,
            [this] { ApplicationStateChanged(qApp->applicationState()); });
    InstallKeyFilter();
}

TfrmMiddle::~TfrmMiddle()
{
    FormDestroy();
}

void TfrmMiddle::FormCreate()
{
    // The start values are the member defaults; the settings come next.
    try {
        const Settings settings = ReadSettings(IniFile(Start.SettingsPath));
        SetBounds(settings.X, settings.Y, settings.Width, settings.Height);
        StoredPlace = QPoint(settings.X, settings.Y);
        SkinDir = settings.SkinDir;
        Toolbar->ButtonSetDir = settings.ButtonSetDir;
        Slides->SetInterval(std::chrono::seconds(settings.SlideshowInterval));
        TraceStartup("settings read");

        frmTop = new TfrmTop(this);
        frmRight = new TfrmRight(this);
        frmBottom = new TfrmBottom(this);
        frmLeft = new TfrmLeft(this);
        for (FrameWindow *frame : std::initializer_list<FrameWindow *>{frmTop, frmRight, frmBottom, frmLeft})
            frame->Middle = this;
        TraceStartup("frame windows created");

        // The picture decodes while the skin and the buttons load: at the size it will be shown
        // first, where its reader can do that, then in full.
        // Kept absolute: stepping through the folder and the file's menu need the folder.
        QStringList given;
        for (const QString &argument : std::as_const(Start.Arguments))
            given.append(QFileInfo(argument).absoluteFilePath());
        Viewer->OpenGiven(given);
        TraceStartup("picture decode started");
        LoadSkin();
        TraceStartup("skin read");
        Toolbar->LoadButtonSet();
        TraceStartup("button set read");

        // A moment's grace before the window first shows: most pictures are decoded by then,
        // and the window opens at their size. A slower one follows when its decode is done, and
        // a file that would take long cannot keep the window from showing.
        if (!Start.Arguments.isEmpty() && Viewer->WaitForFirst(StartupGrace))
            TraceStartup("first decode joined, window group placed and frames rendered");
    } catch (const std::exception &e) {
        // Start-up goes no further; the window still shows with what was reached.
        ShowErrorBox(nullptr, QString::fromUtf8(e.what()));
    }
}

void TfrmMiddle::FormShow()
{
    PlaceWindowGroup(Left(), Top(), Width(), Height());
}

void TfrmMiddle::FormDestroy()
{
    PendingSkin.reset();
    Slides->Stop();
    Viewer->Close();
    Toolbar->SetSkinBackground({});
    Image2->ClearPicture();

    Settings settings;
    // Never the full screen's: the next start opens a window.
    const QRect windowed = WindowedBounds();
    // Where the compositor alone places windows, the place the program thinks it has is made up:
    // the one read at start stays for a session where it counts again.
    const QPoint place = PositionsKnown() ? windowed.topLeft() : StoredPlace;
    settings.X = place.x();
    settings.Y = place.y();
    // Never below 1: a window without area would come back without area at every start.
    settings.Width = std::max(windowed.width(), 1);
    settings.Height = std::max(windowed.height(), 1);
    settings.SkinDir = SkinDir;
    settings.ButtonSetDir = Toolbar->ButtonSetDir;
    settings.SlideshowInterval =
        int(std::chrono::duration_cast<std::chrono::seconds>(Slides->Interval()).count());
    IniFile file(Start.SettingsPath);
    WriteSettings(file, settings);
    // A per-user settings file may be the first one written in its configuration folder.
    QDir().mkpath(QFileInfo(Start.SettingsPath).absolutePath());
    // The file is replaced in one step: when that fails, the old one stays whole.
    if (!file.UpdateFile())
        ShowErrorBox(nullptr, QStringLiteral("Unable to write to %1.").arg(Start.SettingsPath));

    Toolbar->ButtonList.clear();
}

void TfrmMiddle::PlaceWindowGroup(int x, int y, int width, int height)
{
    // The screen stays covered: the window takes its new shape when full screen ends.
    if (FullScreen) {
        WindowedStale = true;
        LayoutPanels();
        return;
    }
    // Cut where its far edge would pass int: a button set may make the window that tall.
    ApplyGroupRects(GroupRectsFor(SafeRect(x, y, width, height), CurrentFrames()));

    if (!RolledUp && !frmBottom->Visible())
        frmBottom->Show();
    if (!frmTop->Visible())
        frmTop->Show();
    if (!RolledUp && !frmRight->Visible())
        frmRight->Show();
    if (!RolledUp && !frmLeft->Visible())
        frmLeft->Show();
}

void TfrmMiddle::ApplyGroupRects(const GroupRects &rects, bool show, bool withTitleBar)
{
    PlacementFlags flags = Placement::NoZOrder;
    if (show)
        flags |= Placement::ShowWindow;
    WindowBatch batch(5);
    if (withTitleBar)
        batch.Add(*frmTop, rects.Top, flags);
    batch.Add(*this, rects.Middle, flags);
    batch.Add(*frmBottom, rects.Bottom, flags);
    batch.Add(*frmRight, rects.Right, flags);
    batch.Add(*frmLeft, rects.Left, flags);
    batch.Apply();
}

void TfrmMiddle::MoveGroupBy(int dx, int dy)
{
    // Rolled up, only the title bar shows and keeps its own top: the hidden windows travel along
    // at height 0.
    FrameSizes f = CurrentFrames();
    std::optional<int> titleTop;
    if (RolledUp) {
        f.Top = frmTop->Height();
        titleTop = int(std::clamp<qint64>(qint64(frmTop->Top()) + dy, INT_MIN, INT_MAX));
    }
    ApplyGroupRects(GroupRectsFor(
        SafeRect(qint64(Left()) + dx, qint64(Top()) + dy, Width(), RolledUp ? 0 : Height()), f, titleTop));
    for (FrameWindow *frame : std::initializer_list<FrameWindow *>{frmBottom, frmTop, frmRight, frmLeft}) {
        if ((frame == frmTop || !RolledUp) && !frame->NativeShown())
            frame->ShowNative();
    }
}

void TfrmMiddle::RenderFrames(int width, int height)
{
    // Hidden in full screen; leaving renders them for the window it comes back to.
    if (FullScreen)
        return;
    const FrameSizes f = CurrentFrames();
    const GroupRects g = GroupRectsFor(QRect(0, 0, width, height), f);
    frmTop->RenderFrame(g.Top.width(), g.Top.height());
    frmLeft->RenderFrame(g.Left.width(), g.Left.height());
    frmBottom->RenderFrame(g.Bottom.width(), g.Bottom.height());
    frmRight->RenderFrame(g.Right.width(), g.Right.height());
}

QSize TfrmMiddle::FitToScreen(int width, int height) const
{
    return orrelin::FitToScreen(QSize(width, height), ScreenSize(), CurrentFrames(), devicePixelRatioF());
}

int TfrmMiddle::ToolbarHeight() const
{
    return Toolbar->ToolbarHeight();
}

int TfrmMiddle::MiddleHeightFor(int pictureHeight) const
{
    return int(std::clamp<qint64>(qint64(pictureHeight) + ToolbarHeight(), INT_MIN, INT_MAX));
}

const MiddleSkinValues &TfrmMiddle::SkinValues() const
{
    // Before the first skin is read, and when start-up failed before it, the defaults hold.
    static const MiddleSkinValues none;
    return CurrentSkin ? CurrentSkin->Middle : none;
}

FrameSizes TfrmMiddle::CurrentFrames() const
{
    return FrameSizesFor(SkinValues().Frames, IsActive, RolledUp);
}

QString TfrmMiddle::CaptionText() const
{
    return FillCaption(SkinValues().Caption, Facts, QString::fromUtf16(ApplicationTitle));
}

void TfrmMiddle::UpdateCaption(bool withPlace)
{
    const QString before = CaptionText();
    ReadCaptionFacts(withPlace);
    // Hidden in full screen, and a roll renders the title bar at its end.
    if (CaptionText() == before || FullScreen || IsRolling() || !frmTop)
        return;
    frmTop->RenderFrame(frmTop->Width(), frmTop->Height());
}

void TfrmMiddle::ReadCaptionFacts(bool withPlace)
{
    if (!Image2->PictureShown() || ImagePath.isEmpty()) {
        Facts.reset();
        return;
    }
    CaptionFacts facts;
    facts.Name = QFileInfo(ImagePath).fileName();
    if (Facts && !withPlace && !PlaceDue && Facts->Name == facts.Name) {
        facts.Index = Facts->Index;
        facts.Count = Facts->Count;
    } else {
        ReadShownPlace(facts, withPlace);
    }
    facts.Size = PictureOwnSize();
    facts.ZoomPercent = ZoomPercentShown();
    facts.Edited = Edited;
    Facts = facts;
}

QSize TfrmMiddle::PictureOwnSize() const
{
    // The picture's own size, not a reduced copy's, which its full decode replaces.
    return Viewer->FullPending() && ShownSize.isValid() ? ShownSize : Image2->CurrentImage->size();
}

int TfrmMiddle::ZoomPercentShown() const
{
    const PanelView view = Image2->Image2View();
    // Per device pixel: on a dense screen a point holds several.
    return ShownZoomPercent((QSizeF(view.Panel) * view.Ratio).toSize(), view.Source,
                            Image2->CurrentImage->size(), PictureOwnSize());
}

void TfrmMiddle::ReadShownPlace(CaptionFacts &facts, bool mayList)
{
    PlaceDue = false;
    if (!CaptionNamesPlace(SkinValues().Caption)) {
        delete PlaceWatcher;
        PlaceWatcher = nullptr;
        return;
    }
    const QStringList &given = Viewer->Given();
    if (const qsizetype index = given.indexOf(ImagePath); index >= 0) {
        facts.Index = int(index) + 1;
        facts.Count = int(given.size());
        return;
    }
    const PathParts parts = SplitPicturePath(ImagePath);
    FolderList &list = Viewer->FileListBox1;
    // Listing a folder waits for the first paint, as stepping does; a step has listed it already.
    if (!mayList && (list.Directory() != parts.Folder || list.Items().isEmpty())) {
        PlaceDue = true;
        return;
    }
    if (parts.Folder.isEmpty() || !list.SetDirectory(parts.Folder))
        return;
    facts.Index = IndexOfName(list.Items(), parts.Name) + 1;
    facts.Count = int(list.Items().size());
    if (!PlaceWatcher) {
        PlaceWatcher = new QFileSystemWatcher(this);
        connect(PlaceWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            Viewer->FolderChanged();
            PlaceDue = true;
            CaptionCheckLater();
        });
    }
    if (!PlaceWatcher->directories().contains(parts.Folder)) {
        if (const QStringList watched = PlaceWatcher->directories(); !watched.isEmpty())
            PlaceWatcher->removePaths(watched);
        PlaceWatcher->addPath(parts.Folder);
    }
}

void TfrmMiddle::CaptionCheckLater()
{
    if (CaptionCheckQueued)
        return;
    CaptionCheckQueued = true;
    QTimer::singleShot(0, this, [this] {
        CaptionCheckQueued = false;
        UpdateCaption(PlaceDue);
    });
}

void TfrmMiddle::PanelPainted()
{
    Viewer->Painted();
    // The zoom of the wheel and the scale of a resized window show in the caption too; a pan or
    // an animation's next frame changes neither and costs the caption nothing.
    if (Facts && !PlaceDue && Image2->PictureShown() && Facts->ZoomPercent == ZoomPercentShown())
        return;
    CaptionCheckLater();
}

QColor TfrmMiddle::WindowColor() const
{
    // Read as numbers of any size; only the low 8 bits count.
    const auto &rgb = SkinValues().BackgroundColor;
    return QColor(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
}

void TfrmMiddle::LoadSkin()
{
    ApplySkin(ReadSkin(FindInFolder(Start.ProgramFolder, SkinDir) + u'/'));
}

void TfrmMiddle::ApplySkin(std::shared_ptr<const Skin> skin)
{
    if (!skin)
        return;
    CurrentSkin = std::move(skin);
    // The new caption may name facts the old one did not.
    ReadCaptionFacts(true);
    Toolbar->SetSkinBackground(CurrentSkin->Background);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, WindowColor());
    setPalette(colours);
    Image2->SetBackground(WindowColor());

    for (FrameWindow *frame : std::initializer_list<FrameWindow *>{frmRight, frmBottom, frmTop, frmLeft})
        frame->UseSkin(CurrentSkin);
}

void TfrmMiddle::SwitchSkin(const QString &folder)
{
    const QString skinDir = QStringLiteral("Skins\\") + folder;
    // A read asked for earlier runs to its end on its own; its skin is dropped.
    PendingSkin = std::make_unique<QFutureWatcher<std::shared_ptr<const Skin>>>();
    auto *watcher = PendingSkin.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, skinDir] {
        if (watcher != PendingSkin.get())
            return;
        std::shared_ptr<const Skin> skin = watcher->result();
        // Gone after this turn of the event loop: the watcher is still reporting.
        PendingSkin.release()->deleteLater();
        SkinDir = skinDir;
        ApplySkin(std::move(skin));
        SkinSwitched();
    });
    watcher->setFuture(QtConcurrent::run(&SkinThreads(), [programFolder = Start.ProgramFolder, skinDir] {
        return ReadSkin(FindInFolder(programFolder, skinDir) + u'/');
    }));
}

void TfrmMiddle::SkinSwitched()
{
    // The same middle rectangle, with the frames around it at the new skin's sizes.
    PlaceWindowGroup(Left(), Top(), Width(), Height());
    for (FrameWindow *frame : std::initializer_list<FrameWindow *>{frmLeft, frmRight, frmTop, frmBottom})
        frame->RenderFrame(frame->Width(), frame->Height());
    RenderFrames(Width(), Height());
    Toolbar->update();
    ShowSkinInfo();
}

void TfrmMiddle::BoundsChanged()
{
    LayoutPanels();
}

void TfrmMiddle::LayoutPanels()
{
    if (FullScreen) {
        LayoutFullScreen();
        return;
    }
    // The toolbar runs along the top; the picture panel takes whatever height is left.
    const int toolbar = std::clamp(ToolbarHeight(), 0, std::max(Height(), 0));
    Toolbar->setGeometry(0, 0, std::max(Width(), 0), toolbar);
    Image2->setGeometry(0, toolbar, std::max(Width(), 0), std::max(Height() - toolbar, 0));
}

void TfrmMiddle::FileDrop1Drop(QObject *)
{
    if (FileDrop1->Files().isEmpty())
        return;
    Viewer->Open(FileDrop1->Files().front());
}

void TfrmMiddle::ShowPicture(const QString &path, const PictureWithHalves &picture, QSize size)
{
    ImagePath = path;
    Edited = false;
    Edits = {};
    PlaceDue = true;
    Image2->ShowPicture(picture);
    ShowPictureFitted(size);
    Image2->PlayAnimation(path);
    UpdateAnimationPause();
}

void TfrmMiddle::ShowReloaded(const QString &path, const PictureWithHalves &picture, QSize size)
{
    if (path != ImagePath)
        return;
    // A turn, mirror or crop of the user's is not thrown away by a change made elsewhere.
    if (Edited) {
        Image2->ShowPanelMessage(QStringLiteral("%1 changed on disk; your edited picture stays shown")
                                     .arg(QFileInfo(PathForDisplay(path)).fileName()));
        return;
    }
    // Seen at its own pixels, it is seen so at its new size too; any other zoom stays as it is.
    ReadCaptionFacts(false);
    const bool ownPixels = Image2->Zoom > 1 && Facts && Facts->ZoomPercent == 100;
    // Whatever was said of the file before (gone, cannot be read) no longer holds.
    Image2->DropPanelMessage();
    Image2->ReloadPicture(picture);
    if (size != ShownSize) {
        ShowPictureFitted(size);
        if (ownPixels)
            Image2->ZoomToPicturePixels();
    }
    Image2->PlayAnimation(path);
    UpdateAnimationPause();
    UpdateCaption();
}

void TfrmMiddle::PictureCropped(QSize size)
{
    Edited = true;
    Edits.Cropped = true;
    // The crop keeps the device pixels it showed, in the points they covered.
    const QSize shown = PictureInPoints(size, devicePixelRatioF());
    const int height = MiddleHeightFor(shown.height());
    PlaceWindowGroup(Left(), Top(), shown.width(), height);
    RenderFrames(shown.width(), height);
    UpdateCaption();
}

void TfrmMiddle::ShowPictureFitted(QSize pictureSize)
{
    ShownSize = pictureSize;
    UpdateWindowTitle();
    const QSize fitted = FitToScreen(pictureSize.width(), pictureSize.height());
    const int height = MiddleHeightFor(fitted.height());
    PlaceWindowGroup(Left(), Top(), fitted.width(), height);
    // At the panel's new size, for the frames rendered next.
    ReadCaptionFacts(false);
    RenderFrames(fitted.width(), height);
    Image2->update();
}

void TfrmMiddle::FitWindowToPicture()
{
    JoinFullPicture();
    if (Image2->CurrentImage)
        ShowPictureFitted(Image2->CurrentImage->size());
    else
        PlaceWindowGroup(Left(), Top(), 320, 320);
}

void TfrmMiddle::OpenFromDialog()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The desktop's own dialog matches the patterns with regard to case and would hide
    // PHOTO.JPG; Qt's dialog matches them without.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilters(
        {QStringLiteral("Image Files (%1)").arg(PictureDialogPatterns()), QStringLiteral("All Files (*)")});
    // Where the shown picture is: the next one people open is most often beside it.
    if (!ImagePath.isEmpty() && QFileInfo(ImagePath).absoluteDir().exists())
        dialog.setDirectory(QFileInfo(ImagePath).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    FileDrop1->Files().clear();
    FileDrop1->Files().append(dialog.selectedFiles().front());
    FileDrop1Drop();
}

} // namespace orrelin
