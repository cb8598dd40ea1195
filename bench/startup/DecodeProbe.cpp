// SPDX-License-Identifier: MIT
// How long the best a Qt program can do takes to decode a picture at the size it is shown:
// readers that can scale while decoding (JPEG) are asked to.
//   orrelin_decode_probe FILE WIDTH HEIGHT     prints the milliseconds of the decode
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4)
        return 2;
    QImageReader::setAllocationLimit(2048);
    const auto start = std::chrono::steady_clock::now();
    QImageReader reader(a[1]);
    reader.setScaledSize(QSize(a[2].toInt(), a[3].toInt()));
    const QImage picture = reader.read();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (picture.isNull())
        return 1;
    std::printf("%.1f\n", ms);
    return 0;
}
