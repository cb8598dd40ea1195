// SPDX-License-Identifier: MIT
#include "SkinFixture.h"

#include "TestSupport.h"

#include <QDir>

namespace orrelin::test {

// Builds skin folders for tests from pictures whose pixels carry their own coordinates, so what
// was drawn can be checked by reading colours back. SkinWriter makes its folder first; each
// writing call then returns the writer for chaining.
QImage MarkedPicture(QSize size, int marker)
{
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba(x, y, marker, 255));
    }
    return picture;
}

Mark MarkAt(const QImage &picture, int x, int y)
{
    // A point outside the picture gives the default Mark, column -1 and alpha 0, which no pixel of
    // a picture can equal.
    if (!picture.valid(x, y))
        return {};
    const QColor c = picture.pixelColor(x, y);
    return {c.red(), c.green(), c.blue(), c.alpha()};
}

SkinWriter::SkinWriter(QString folder) : Path(std::move(folder))
{
    QDir().mkpath(Path);
}

SkinWriter &SkinWriter::Values(const QByteArray &text)
{
    WriteFile(Path + QStringLiteral("/values.ini"), text);
    return *this;
}

SkinWriter &SkinWriter::Picture(const QString &name, const QImage &picture)
{
    picture.save(Path + u'/' + name);
    return *this;
}

SkinWriter &SkinWriter::Marked(const QString &name, QSize size, int marker)
{
    return Picture(name, MarkedPicture(size, marker));
}

SkinWriter &SkinWriter::Garbage(const QString &name)
{
    WriteFile(Path + u'/' + name, "not a picture");
    return *this;
}

} // namespace orrelin::test
