// SPDX-License-Identifier: MIT
// The least a Qt program can do to put pixels on the screen: one plain window of the marker
// colour where the viewer's picture would be. With a decode of the same file, the floor that
// the viewer's time to its first picture is measured against.
//   orrelin_floor_window X Y WIDTH HEIGHT
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class Plain : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(255, 0, 255)); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5)
        return 2;
    Plain window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt());
    window.show();
    return app.exec();
}
