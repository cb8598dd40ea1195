// SPDX-License-Identifier: MIT
// The window group must follow the mouse: a drag step moves the group window and composes nothing;
// a border-resize step composes only the frames whose size changed; a toolbar hover redraws
// one button. Measured on the bundled Default skin and button set, on Qt's offscreen platform.
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/Application.h"
#include "skin/Skin.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace orrelin;

constexpr QRect Middle(200, 100, 1500, 1000);

// The group of windows as the program starts it, on the bundled skin and button set.
class Group {
public:
    Group()
    {
        Window = std::make_unique<TfrmMiddle>(StartOptions{
            QStringLiteral(ORRELIN_SOURCE_DIR), Settings.filePath(QStringLiteral("orrelin.ini")), {}});
        Window->Show();
        Window->PlaceWindowGroup(Middle.x(), Middle.y(), Middle.width(), Middle.height());
        Window->RenderFrames(Middle.width(), Middle.height());
        QCoreApplication::processEvents();
    }
    TfrmMiddle &operator*() const { return *Window; }
    TfrmMiddle *operator->() const { return Window.get(); }

private:
    QTemporaryDir Settings;
    std::unique_ptr<TfrmMiddle> Window;
};

// Made in main, and gone before the application object is.
Group *TheGroupInstance = nullptr;

Group &TheGroup()
{
    return *TheGroupInstance;
}

// Each frame composed at its size in a 1500 x 1000 group: 0 top, 1 left, 2 right, 3 bottom.
void BM_RenderFrame(benchmark::State &state)
{
    TfrmMiddle &m = *TheGroup();
    FrameWindow *frames[] = {m.frmTop, m.frmLeft, m.frmRight, m.frmBottom};
    FrameWindow *frame = frames[state.range(0)];
    const int width = frame->Width(), height = frame->Height();
    for (auto _ : state)
        frame->RenderFrame(width, height);
    static const char *names[] = {"top", "left", "right", "bottom"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_RenderFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Reading the bundled skin whole, as a switch from the menu does off the GUI thread.
void BM_ReadSkin(benchmark::State &state)
{
    const QString folder = QStringLiteral(ORRELIN_SOURCE_DIR "/Skins/Default/");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSkin(folder));
}
BENCHMARK(BM_ReadSkin)->Unit(benchmark::kMicrosecond);

// One step of dragging the title bar: the group moves by a pixel.
void BM_DragStep(benchmark::State &state)
{
    TfrmMiddle &m = *TheGroup();
    int step = 0;
    for (auto _ : state) {
        const int dx = ++step % 2;
        m.PlaceWindowGroup(Middle.x() + dx, Middle.y() + dx, Middle.width(), Middle.height());
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

// One step of resizing at the right edge (0), the bottom edge (1) or the corner (2).
void BM_ResizeStep(benchmark::State &state)
{
    TfrmMiddle &m = *TheGroup();
    const int zone = int(state.range(0));
    int step = 0;
    for (auto _ : state) {
        const int d = ++step % 2;
        m.PlaceWindowGroup(Middle.x(), Middle.y(), Middle.width() + (zone != 1 ? d : 0),
                           Middle.height() + (zone != 0 ? d : 0));
    }
    m.PlaceWindowGroup(Middle.x(), Middle.y(), Middle.width(), Middle.height());
    static const char *names[] = {"right edge", "bottom edge", "corner"};
    state.SetLabel(names[zone]);
}
BENCHMARK(BM_ResizeStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Rolling the group up to its title bar and down again: twenty placements, each painted and
// flushed before the next.
void BM_RollUpAndDown(benchmark::State &state)
{
    TfrmMiddle &m = *TheGroup();
    for (auto _ : state) {
        m.SetRolledUp(true);
        m.SetRolledUp(false);
    }
}
BENCHMARK(BM_RollUpAndDown)->Unit(benchmark::kMillisecond);

// The cursor entering and leaving a toolbar button: one button redrawn each time.
void BM_ToolbarHover(benchmark::State &state)
{
    TfrmMiddle &m = *TheGroup();
    const TSkinButton &first = *m.Toolbar->ButtonList.front();
    const QPoint over(first.X + first.Width / 2, first.Y + first.Height / 2);
    const QPoint away(m.Width() - 2, 1);
    int step = 0;
    for (auto _ : state) {
        const QPoint at = ++step % 2 ? over : away;
        m.Toolbar->ToolbarMouseMove(at.x(), at.y());
    }
}
BENCHMARK(BM_ToolbarHover)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise: under Xvfb the steps include the X server's share.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    Group group;
    TheGroupInstance = &group;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
