// SPDX-License-Identifier: MIT
// The picture panel must keep up with the mouse: one repaint of a 1500 x 1000 panel showing a
// 24-megapixel picture, while panning, at each zoom.
#include "Photo.h"
#include "view/PanelPainter.h"
#include "view/ViewRules.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace orrelin;

constexpr QSize PictureSize(6000, 4000);
constexpr QSize PanelSize(1500, 1000);

const QImage &Photo()
{
    static const QImage photo =
        bench::Photo(PictureSize).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return photo;
}

// The view after a pan step that moves the picture by step pixels, kept within the limits.
PanelView PannedView(int zoom, int step)
{
    const QPointF pan = PanAfterMove(QPointF(1000, 700), QPoint(-step, -step), PictureSize, zoom);
    PanelView view;
    view.Panel = PanelSize;
    view.Background = QColor(40, 40, 40);
    view.Picture = &Photo();
    view.Source = SourceRect(PictureSize, pan.x(), pan.y(), zoom);
    return view;
}

// One paint into a window-sized back buffer, as Image2's paint does into Qt's backing store.
void BM_PaintWhilePanning(benchmark::State &state)
{
    const int zoom = int(state.range(0));
    QImage backBuffer(PanelSize, QImage::Format_RGB32);
    PictureLevels levels;
    // The halved copies are made by the first paint of a picture, measured on its own below.
    benchmark::DoNotOptimize(ComposePanel(PannedView(zoom, 0), levels).constBits());
    int step = 0;
    for (auto _ : state) {
        QPainter painter(&backBuffer);
        PaintPanel(painter, PannedView(zoom, step++ % 200), levels);
        painter.end();
        benchmark::DoNotOptimize(backBuffer.constBits());
    }
}
// Qt's raster engine spreads large fills over threads: only the wall clock tells the truth.
BENCHMARK(BM_PaintWhilePanning)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// For comparison: the whole picture stretched smoothly into the panel straight from its full
// size, which the halved copies avoid.
void BM_StretchFromFullSize(benchmark::State &state)
{
    QImage backBuffer(PanelSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&backBuffer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), PanelSize), Photo(), QRectF(QPointF(0, 0), PictureSize));
        painter.end();
        benchmark::DoNotOptimize(backBuffer.constBits());
    }
}
BENCHMARK(BM_StretchFromFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a selection overlay, as while dragging in select mode.
void BM_PaintWithSelection(benchmark::State &state)
{
    QImage backBuffer(PanelSize, QImage::Format_RGB32);
    PictureLevels levels;
    benchmark::DoNotOptimize(ComposePanel(PannedView(int(state.range(0)), 0), levels).constBits());
    int step = 0;
    for (auto _ : state) {
        PanelView view = PannedView(int(state.range(0)), 0);
        view.Selection = QRectF(200, 150, 600 + step++ % 200, 400);
        QPainter painter(&backBuffer);
        PaintPanel(painter, view, levels);
        painter.end();
        benchmark::DoNotOptimize(backBuffer.constBits());
    }
}
BENCHMARK(BM_PaintWithSelection)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The halved copies a new picture needs before it is first painted small; paid once per picture.
void BM_FirstPaintOfANewPicture(benchmark::State &state)
{
    QImage backBuffer(PanelSize, QImage::Format_RGB32);
    for (auto _ : state) {
        PictureLevels levels;
        QPainter painter(&backBuffer);
        PaintPanel(painter, PannedView(1, 0), levels);
        painter.end();
        benchmark::DoNotOptimize(backBuffer.constBits());
    }
}
BENCHMARK(BM_FirstPaintOfANewPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// A crop of most of the panel.
void BM_CropPanel(benchmark::State &state)
{
    PictureLevels levels;
    const PanelView view = PannedView(int(state.range(0)), 0);
    benchmark::DoNotOptimize(ComposePanel(view, levels).constBits());
    for (auto _ : state) {
        QImage cropped = CropPanel(view, QRectF(100, 100, 1200, 800), levels);
        benchmark::DoNotOptimize(cropped.constBits());
    }
}
BENCHMARK(BM_CropPanel)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Painting on pictures needs no display, but Qt's painting wants an application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Photo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
