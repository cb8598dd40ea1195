// SPDX-License-Identifier: MIT
// Writes the pictures the start-up measurement opens: photo-like content, so no decoder meets
// flat colour, around a block of the marker colour in the middle that the probe looks for.
//   orrelin_bench_pictures FOLDER
#include "Photo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    const QDir folder(app.arguments().at(1));
    folder.mkpath(QStringLiteral("."));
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
        if (QFileInfo::exists(path))
            continue;
        QImageWriter writer(path);
        writer.setQuality(90);
        if (!writer.write(orrelin::bench::Photo(p.Size, p.Alpha, true))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
