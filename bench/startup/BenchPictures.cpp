// SPDX-License-Identifier: MIT
// Writes the pictures the start-up measurement opens: photo-like content, so no decoder meets
// flat colour, around a block of the marker colour in the middle that the probe looks for.
//   orrelin_bench_pictures FOLDER
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

namespace {

QImage Photo(QSize size, bool alpha)
{
    QImage picture(size, QImage::Format_ARGB32);
    quint32 noise = 12345;
    const QRect marker(size.width() * 3 / 8, size.height() * 3 / 8, size.width() / 4, size.height() / 4);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28);
            if (marker.contains(x, y)) {
                line[x] = qRgb(255, 0, 255);
                continue;
            }
            const int a = alpha ? 160 + (x * 95 / size.width()) : 255;
            line[x] = qRgba((x * 255 / size.width() + grain) & 0xFF, (y * 255 / size.height() + grain) & 0xFF,
                            ((x ^ y) >> 3 & 0x7F) + grain, a);
        }
    }
    return picture;
}

} // namespace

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
        if (!writer.write(Photo(p.Size, p.Alpha))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
