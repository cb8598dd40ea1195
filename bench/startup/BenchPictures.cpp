// SPDX-License-Identifier: MIT
// Writes the pictures the start-up and stepping measurements open: photo-like content, so no
// decoder meets flat colour, around a block of a marker colour in the middle that the probes
// look for.
//   orrelin_bench_pictures FOLDER                 the start-up pictures, magenta block
//   orrelin_bench_pictures FOLDER stepping COUNT  FOLDER/jpeg: COUNT 6000 x 4000 JPEGs and
//                                                 FOLDER/png: COUNT 4000 x 3000 PNGs, the block
//                                                 of each in the next of the marker colours
#include "Markers.h"
#include "Photo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

namespace {

bool Write(const QString &path, const QImage &picture)
{
    // Written aside and renamed, so an interrupted run never leaves a half picture that a later
    // run would take as made.
    const QString part = path + QStringLiteral(".part");
    QImageWriter writer(part, QFileInfo(path).suffix().toLatin1());
    writer.setQuality(90);
    if (!writer.write(picture) || !QFile::rename(part, path)) {
        QFile::remove(part);
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int StartupPictures(const QDir &folder)
{
    const struct {
        const char *Name;
        QSize Size;
        bool Alpha;
    } pictures[] = {
        {"photo-6000x4000.jpg", {6000, 4000}, false},
        {"alpha-4000x3000.png", {4000, 3000}, true},
        {"scan-3000x2000.tif", {3000, 2000}, false},
        {"small-640x480.png", {640, 480}, false},
    };
    for (const auto &p : pictures) {
        const QString path = folder.filePath(QString::fromUtf8(p.Name));
        if (!QFileInfo::exists(path) && !Write(path, orrelin::bench::Photo(p.Size, p.Alpha, true)))
            return 1;
    }
    return 0;
}

int SteppingPictures(const QDir &folder, int count)
{
    const struct {
        const char *Kind;
        QSize Size;
    } kinds[] = {{"jpeg", {6000, 4000}}, {"png", {4000, 3000}}};
    for (const auto &kind : kinds) {
        const QString name = QString::fromLatin1(kind.Kind);
        folder.mkpath(name);
        const QString suffix = name == QStringLiteral("jpeg") ? QStringLiteral("jpg") : name;
        for (int i = 0; i < count; ++i) {
            const QString path = folder.filePath(
                QStringLiteral("%1/step-%2.%3").arg(name).arg(i, 2, 10, QLatin1Char('0')).arg(suffix));
            if (QFileInfo::exists(path))
                continue;
            const orrelin::bench::Rgb c = orrelin::bench::Markers[i];
            if (!Write(path, orrelin::bench::Photo(kind.Size, qRgb(c.R, c.G, c.B))))
                return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2)
        return 2;
    const QDir folder(arguments.at(1));
    folder.mkpath(QStringLiteral("."));
    if (arguments.size() == 2)
        return StartupPictures(folder);
    const int count = arguments.size() == 4 ? arguments.at(3).toInt() : 0;
    if (arguments.at(2) != QStringLiteral("stepping") || count < 2 || count > orrelin::bench::MarkerCount) {
        std::fprintf(stderr, "usage: %s FOLDER [stepping COUNT]  (COUNT 2 to %d)\n", argv[0],
                     orrelin::bench::MarkerCount);
        return 2;
    }
    return SteppingPictures(folder, count);
}
