// SPDX-License-Identifier: MIT
// Opening pictures: the decode of each kind of file the start-up measurement opens, the reduced
// decode a large JPEG is first shown from, and a step through a folder of camera photos onto a
// neighbour decoded ahead against one that is not.
#include "Photo.h"
#include "app/frmMiddle.h"
#include "picture/ColourProfile.h"
#include "picture/Orientation.h"
#include "picture/Picture.h"
#include "picture/PictureAhead.h"
#include "picture/PictureLoad.h"
#include "platform/Application.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace orrelin;

struct Kind {
    const char *Name;
    QSize Size;
    bool Alpha;
};
constexpr Kind Kinds[] = {
    {"photo.jpg", {6000, 4000}, false},
    {"alpha.png", {4000, 3000}, true},
    {"scan.tif", {3000, 2000}, false},
    {"small.png", {640, 480}, false},
};

QTemporaryDir *Folder = nullptr;

QString Write(const QString &path, const Kind &kind)
{
    QImageWriter writer(path);
    writer.setQuality(90);
    writer.write(bench::Photo(kind.Size, kind.Alpha));
    return path;
}

QString PathOf(int kind)
{
    return Folder->filePath(QString::fromUtf8(Kinds[kind].Name));
}

void BM_LoadPicture(benchmark::State &state)
{
    const QString path = PathOf(int(state.range(0)));
    for (auto _ : state) {
        QImage picture = LoadPicture(path);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetLabel(Kinds[state.range(0)].Name);
}
BENCHMARK(BM_LoadPicture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// What start-up shows first of the 6000 x 4000 JPEG on a 1920 x 1080 screen.
void BM_LoadReducedJpeg(benchmark::State &state)
{
    const QString path = PathOf(0);
    for (auto _ : state) {
        PicturePreview first = DecodeFirst(path, [](QSize) { return QSize(1500, 1000); });
        QImage picture = std::move(first.Picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_LoadReducedJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the event loop until done() holds: decodes report to the GUI thread through it.
template <typename Done> void RunUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A folder of 6000 x 4000 JPEGs stepped through, each step timed until its picture is shown;
// with ahead set, the neighbours are decoded between steps (outside the timing), as they are
// while the user looks at a picture.
void StepThroughFolder(benchmark::State &state, bool ahead)
{
    static QTemporaryDir settings;
    const QString folder = Folder->filePath(QStringLiteral("camera"));
    TfrmMiddle middle(StartOptions{QStringLiteral(ORRELIN_SOURCE_DIR),
                                   settings.filePath(QStringLiteral("orrelin.ini")),
                                   {QDir(folder).filePath(QStringLiteral("0.jpg"))}});
    RunUntil([&] { return !middle.Viewer->IsOpening(); });
    middle.JoinFullPicture();
    if (ahead) {
        middle.Viewer->DecodeNeighboursAhead();
        RunUntil([&] { return middle.Viewer->NeighboursAhead().IsIdle(); });
    }
    for (auto _ : state) {
        middle.Viewer->Step(+1);
        RunUntil([&] { return !middle.Viewer->IsOpening(); });
        state.PauseTiming();
        middle.JoinFullPicture();
        if (ahead) {
            middle.Viewer->DecodeNeighboursAhead();
            RunUntil([&] { return middle.Viewer->NeighboursAhead().IsIdle(); });
        }
        state.ResumeTiming();
    }
}
void BM_StepOntoANeighbourDecodedAhead(benchmark::State &state)
{
    StepThroughFolder(state, true);
}
void BM_StepOntoANeighbourNotDecodedAhead(benchmark::State &state)
{
    StepThroughFolder(state, false);
}
BENCHMARK(BM_StepOntoANeighbourDecodedAhead)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepOntoANeighbourNotDecodedAhead)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the upright and colour-managed decode adds on a 24-megapixel photo: the turn of a
// portrait (EXIF 6) and a half turn (EXIF 3, done in place), and the conversion of a Display P3
// picture to sRGB; then whole decodes of such JPEGs against the plain one above.
QImage Photo24()
{
    static const QImage photo = [] {
        QImage picture = bench::Photo({6000, 4000});
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        return picture;
    }();
    return photo;
}

void BM_OrientUpright(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = Photo24();
        picture.detach();
        state.ResumeTiming();
        OrientUpright(picture, int(state.range(0)));
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_OrientUpright)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertDisplayP3ToSrgb(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = Photo24();
        picture.detach();
        state.ResumeTiming();
        ConvertToSrgb(picture, QColorSpace::DisplayP3, {});
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ConvertDisplayP3ToSrgb)->Unit(benchmark::kMillisecond)->UseRealTime();

const char *const Tagged[] = {"portrait.jpg", "p3.jpg"};

void BM_LoadTaggedJpeg(benchmark::State &state)
{
    const QString path = Folder->filePath(QString::fromUtf8(Tagged[state.range(0)]));
    for (auto _ : state) {
        QImage picture = LoadPicture(path);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetLabel(Tagged[state.range(0)]);
}
BENCHMARK(BM_LoadTaggedJpeg)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A JPEG of the photo with the EXIF orientation, or tagged with colourSpace.
void WriteTagged(const QString &path, int orientation, const QColorSpace &colourSpace)
{
    QImage picture = bench::Photo({6000, 4000});
    if (colourSpace.isValid())
        picture.setColorSpace(colourSpace);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(picture);
    if (orientation != 1) {
        const QByteArray exif = QByteArray("Exif\0\0", 6) +
                                QByteArray::fromHex("4d4d002a000000080001011200030000000100") +
                                char(orientation) + QByteArray::fromHex("000000000000");
        const int length = int(exif.size()) + 2;
        jpeg = jpeg.left(2) + QByteArray::fromHex("ffe1") + char(length >> 8) + char(length & 0xFF) + exif +
               jpeg.mid(2);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(jpeg);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    for (const Kind &kind : Kinds)
        Write(PathOf(int(&kind - Kinds)), kind);
    WriteTagged(folder.filePath(QString::fromUtf8(Tagged[0])), 6, {});
    WriteTagged(folder.filePath(QString::fromUtf8(Tagged[1])), 1, QColorSpace::DisplayP3);
    QDir(folder.path()).mkpath(QStringLiteral("camera"));
    for (int i = 0; i < 4; ++i)
        QFile::copy(PathOf(0), folder.filePath(QStringLiteral("camera/%1.jpg").arg(i)));
    // Pictures decoded ahead are trusted only once their files have settled.
    QThread::sleep(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
