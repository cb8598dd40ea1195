// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"

#include "app/Settings.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/WindowBatch.h"
#include "skin/SkinDescription.h"
#include "toolbar/SkinButton.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

#include <exception>

namespace orrelin {

TfrmMiddle::TfrmMiddle(StartOptions options) : Form(nullptr, Qt::Window), Start(std::move(options))
{
    setWindowTitle(QString::fromUtf16(ApplicationTitle));
    Toolbar = new QWidget(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Image2 = new QWidget(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Both panels compose all of their pixels themselves: nothing is ever erased under them.
    for (QWidget *panel : {Toolbar, Image2}) {
        panel->setAttribute(Qt::WA_OpaquePaintEvent);
        panel->setAttribute(Qt::WA_NoSystemBackground);
        panel->setMouseTracking(true);
    }
    FormCreate();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TfrmMiddle::ApplicationStateChanged);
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
        SkinDir = settings.SkinDir;
        ButtonSetDir = settings.ButtonSetDir;

        frmTop = new TfrmTop(this);
        frmRight = new TfrmRight(this);
        frmBottom = new TfrmBottom(this);
        frmLeft = new TfrmLeft(this);
        for (FrameWindow *frame : std::initializer_list<FrameWindow *>{frmTop, frmRight, frmBottom, frmLeft})
            frame->Middle = this;

        LoadSkin();
        LoadButtonSet();

        if (!Start.Arguments.isEmpty())
            ShowCommandLinePicture(Start.Arguments.front());
    } catch (const std::exception &e) {
        // Start-up goes no further; the window still shows with what was reached.
        ShowErrorBox(nullptr, QString::fromUtf8(e.what()));
    }
}

void TfrmMiddle::ShowCommandLinePicture(const QString &argument)
{
    // Kept absolute: stepping through the folder and the file's menu need the folder.
    ImagePath = QFileInfo(argument).absoluteFilePath();
    CurrentImage = LoadPicture(ImagePath);
    const QSize fitted = FitToScreen(CurrentImage->width(), CurrentImage->height());
    PlaceWindowGroup(Left(), Top(), fitted.width(), fitted.height() + ToolbarHeight());
    RenderFrames(fitted.width(), fitted.height() + ToolbarHeight());
}

void TfrmMiddle::FormShow()
{
    Image2->installEventFilter(this);
    Toolbar->installEventFilter(this);
    FiltersInstalled = true;
    PlaceWindowGroup(Left(), Top(), Width(), Height());
}

void TfrmMiddle::FormDestroy()
{
    SkinBackground = QImage();
    ToolbarBackground.reset();
    CurrentImage.reset();
    if (FiltersInstalled) {
        Image2->removeEventFilter(this);
        Toolbar->removeEventFilter(this);
        FiltersInstalled = false;
    }

    Settings settings;
    settings.X = Left();
    settings.Y = Top();
    settings.Width = Width();
    settings.Height = Height();
    settings.SkinDir = SkinDir;
    settings.ButtonSetDir = ButtonSetDir;
    IniFile file(Start.SettingsPath);
    WriteSettings(file, settings);
    // The file is replaced in one step: when that fails, the old one stays whole.
    if (!file.UpdateFile())
        ShowErrorBox(nullptr, QStringLiteral("Unable to write to %1.").arg(Start.SettingsPath));

    ButtonList.clear();
}

void TfrmMiddle::PlaceWindowGroup(int x, int y, int width, int height)
{
    const GroupRects g = GroupRectsFor(QRect(x, y, width, height), CurrentFrames());
    WindowBatch batch(5);
    batch.Add(*frmTop, g.Top, Placement::NoZOrder);
    batch.Add(*this, g.Middle, Placement::NoZOrder);
    batch.Add(*frmBottom, g.Bottom, Placement::NoZOrder);
    batch.Add(*frmRight, g.Right, Placement::NoZOrder);
    batch.Add(*frmLeft, g.Left, Placement::NoZOrder);
    batch.Apply();

    if (!RolledUp && !frmBottom->Visible())
        frmBottom->Show();
    if (!frmTop->Visible())
        frmTop->Show();
    if (!RolledUp && !frmRight->Visible())
        frmRight->Show();
    if (!RolledUp && !frmLeft->Visible())
        frmLeft->Show();
}

void TfrmMiddle::RenderFrames(int width, int height)
{
    const FrameSizes f = CurrentFrames();
    const GroupRects g = GroupRectsFor(QRect(0, 0, width, height), f);
    frmTop->RenderFrame(g.Top.width(), g.Top.height());
    frmLeft->RenderFrame(g.Left.width(), g.Left.height());
    frmBottom->RenderFrame(g.Bottom.width(), g.Bottom.height());
    frmRight->RenderFrame(g.Right.width(), g.Right.height());
}

QSize TfrmMiddle::FitToScreen(int width, int height) const
{
    return orrelin::FitToScreen(QSize(width, height), ScreenSize(), CurrentFrames());
}

void TfrmMiddle::SetToolbarHeight(int height)
{
    ToolbarPanelHeight = height;
    LayoutPanels();
}

QColor TfrmMiddle::WindowColor() const
{
    return QColor(BackgroundColor[0] & 0xFF, BackgroundColor[1] & 0xFF, BackgroundColor[2] & 0xFF);
}

QString TfrmMiddle::SkinFolderPath() const
{
    return JoinPath(Start.ProgramFolder, SkinDir) + u'/';
}

void TfrmMiddle::LoadSkin()
{
    const QString folder = SkinFolderPath();
    // One reader serves the middle window and the four frames.
    const IniFile file(ResolvePathNoCase(folder + QStringLiteral("values.ini")));
    ToolbarBackground.reset();
    SkinBackground = LoadPictureNoCase(folder + QStringLiteral("bg.bmp"));

    const MiddleSkinValues values = ReadMiddleSkinValues(file);
    SkinFrames = values.Frames;
    std::copy(values.BackgroundColor.begin(), values.BackgroundColor.end(), BackgroundColor);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, WindowColor());
    setPalette(colours);
    AlphaActive = values.AlphaActive;
    AlphaInActive = values.AlphaInActive;
    // An empty panel shows nothing but the colour, so it takes the new one at once.
    if (ImagePath.isEmpty())
        Image2->update();
    Caption = values.Caption;

    frmRight->LoadSkinValues(file);
    frmBottom->LoadSkinValues(file);
    frmTop->LoadSkinValues(file);
    frmLeft->LoadSkinValues(file);
}

void TfrmMiddle::BoundsChanged()
{
    LayoutPanels();
}

void TfrmMiddle::LayoutPanels()
{
    // The toolbar runs along the top; the picture panel takes whatever height is left.
    const int toolbar = std::clamp(ToolbarPanelHeight, 0, std::max(Height(), 0));
    Toolbar->setGeometry(0, 0, std::max(Width(), 0), toolbar);
    Image2->setGeometry(0, toolbar, std::max(Width(), 0), std::max(Height() - toolbar, 0));
}

bool TfrmMiddle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image2)
        return Image2WindowProc(event);
    if (watched == Toolbar)
        return ToolbarWindowProc(event);
    return Form::eventFilter(watched, event);
}

bool TfrmMiddle::Image2WindowProc(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    QPainter painter(Image2);
    painter.fillRect(Image2->rect(), WindowColor());
    return true;
}

} // namespace orrelin
