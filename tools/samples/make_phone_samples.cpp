// SPDX-License-Identifier: MIT
// Draws the two phone-style samples: a portrait stored on its side with EXIF orientation 6, and
// a Display P3 photo with its profile embedded. Built and run by make_phone_samples.sh.
#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTransform>

namespace {

// A lighthouse on a headland at dawn, 1080 x 1440, upright.
QImage Lighthouse()
{
    QImage picture(1080, 1440, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 900);
    sky.setColorAt(0, QColor(38, 52, 110));
    sky.setColorAt(0.55, QColor(214, 120, 130));
    sky.setColorAt(1, QColor(255, 196, 120));
    p.fillRect(0, 0, 1080, 900, sky);
    QRadialGradient sun(700, 880, 260);
    sun.setColorAt(0, QColor(255, 240, 200, 230));
    sun.setColorAt(1, QColor(255, 200, 140, 0));
    p.fillRect(0, 500, 1080, 500, sun);
    QLinearGradient sea(0, 900, 0, 1440);
    sea.setColorAt(0, QColor(120, 110, 150));
    sea.setColorAt(1, QColor(20, 40, 80));
    p.fillRect(0, 900, 1080, 540, sea);
    QRandomGenerator random(6);
    for (int i = 0; i < 260; ++i) {
        const int y = 905 + int(random.bounded(530));
        const int x = int(random.bounded(1080));
        p.setPen(QPen(QColor(255, 220, 190, 40 + int(random.bounded(80))), 2));
        p.drawLine(x, y, x + 20 + int(random.bounded(60)), y);
    }
    QPainterPath land;
    land.moveTo(0, 1440);
    land.lineTo(0, 1010);
    land.cubicTo(220, 960, 420, 1000, 560, 1080);
    land.cubicTo(640, 1130, 700, 1300, 760, 1440);
    land.closeSubpath();
    p.fillPath(land, QColor(34, 30, 40));
    // The tower: white and red bands narrowing upwards, and the lantern's glow.
    for (int band = 0; band < 6; ++band) {
        const double y0 = 1000 - band * 90;
        const double half0 = 70 - band * 6;
        const double half1 = 70 - (band + 1) * 6;
        QPolygonF ring(
            {{300 - half0, y0}, {300 + half0, y0}, {300 + half1, y0 - 90}, {300 - half1, y0 - 90}});
        p.setBrush(band % 2 ? QColor(190, 40, 45) : QColor(240, 236, 228));
        p.setPen(Qt::NoPen);
        p.drawPolygon(ring);
    }
    QRadialGradient glow(300, 410, 180);
    glow.setColorAt(0, QColor(255, 250, 210, 255));
    glow.setColorAt(1, QColor(255, 230, 150, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(300, 410), 180, 180);
    p.setBrush(QColor(40, 36, 44));
    p.drawRect(QRectF(250, 340, 100, 20));
    return picture;
}

// Poppies, irises and leaves in colours of Display P3 beyond sRGB, 1600 x 1067, tagged P3.
QImage Garden()
{
    QImage picture(1600, 1067, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 1067);
    ground.setColorAt(0, QColor(40, 150, 60));
    ground.setColorAt(1, QColor(10, 70, 30));
    p.fillRect(picture.rect(), ground);
    QRandomGenerator random(11);
    const QColor petals[] = {QColor(255, 20, 10), QColor(255, 120, 0), QColor(120, 40, 255),
                             QColor(255, 0, 140), QColor(255, 230, 0)};
    for (int i = 0; i < 420; ++i) {
        const QPointF at(random.bounded(1600.0), 120 + random.bounded(947.0));
        const double radius = 10 + at.y() / 1067 * 40 * (0.6 + random.bounded(0.8));
        const QColor colour = petals[random.bounded(int(std::size(petals)))];
        p.setPen(QPen(QColor(20, 110, 30), 3));
        p.drawLine(at, at + QPointF(random.bounded(10.0) - 5, radius * 2));
        QRadialGradient petal(at, radius);
        petal.setColorAt(0, colour.lighter(130));
        petal.setColorAt(0.8, colour);
        petal.setColorAt(1, colour.darker(150));
        p.setPen(Qt::NoPen);
        p.setBrush(petal);
        p.drawEllipse(at, radius, radius * 0.8);
        p.setBrush(QColor(40, 20, 10));
        p.drawEllipse(at, radius * 0.18, radius * 0.18);
    }
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(0, 120, 255));
    sky.setColorAt(1, QColor(120, 200, 255, 0));
    p.fillRect(0, 0, 1600, 160, sky);
    p.end();
    // The values above are Display P3 values: the greens, reds and violets lie outside sRGB.
    picture.setColorSpace(QColorSpace::DisplayP3);
    return picture;
}

QByteArray Jpeg(const QImage &picture, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.write(picture);
    return data;
}

// The JPEG with an EXIF block, right after the start of image, whose only tag is orientation.
QByteArray WithOrientation(const QByteArray &jpeg, int orientation)
{
    const QByteArray tiff = QByteArray::fromHex("4d4d002a000000080001011200030000000100") +
                            char(orientation) + QByteArray::fromHex("000000000000");
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(body.size()) + 2;
    return jpeg.left(2) + QByteArray::fromHex("ffe1") + char(length >> 8) + char(length & 0xFF) + body +
           jpeg.mid(2);
}

bool Save(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Stored as the phone's sensor saw it: a quarter turn anticlockwise of what shows.
    const QImage sideways = Lighthouse().transformed(QTransform().rotate(-90));
    const bool ok = Save(out + "/lighthouse-portrait.jpg", WithOrientation(Jpeg(sideways, 88), 6)) &&
                    Save(out + "/garden-p3.jpg", Jpeg(Garden(), 90));
    return ok ? 0 : 1;
}
