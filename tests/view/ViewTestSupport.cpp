// SPDX-License-Identifier: MIT
#include "ViewTestSupport.h"

#include "TestSupport.h"
#include "view/FileDrop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace orrelin::test {

// Feeds the picture panel and reads it back without a real mouse or screen: pictures are encoded
// in memory before WriteFile stores them, and drag events and rendering go directly to
// middle.Image2.
QString WritePng(const QString &path, const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return WriteFile(path, bytes);
}

bool DropOnPanel(TfrmMiddle &middle, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    // Both events keep only a pointer to data, so it must outlive them.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(middle.Image2, &enter);
    // sendEvent would deliver a drop even after a refused enter, which a real drag does not, so
    // stop here.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(middle.Image2, &drop);
    return drop.isAccepted();
}

QImage PaintedPanel(TfrmMiddle &middle)
{
    QImage painted(middle.Image2->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; the fill makes unpainted ones predictable.
    painted.fill(Qt::magenta);
    middle.Image2->render(&painted);
    return painted;
}

} // namespace orrelin::test
