// SPDX-License-Identifier: MIT
#pragma once

#include "TestSupport.h"
#include "app/frmMiddle.h"

#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable names in failure messages, QStringList elements included.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace orrelin::test {

// A picture of one colour.
inline QImage FilledPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// Red, green, blue and yellow quarters, top-left to bottom-right.
inline QImage QuartersPicture(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter painter(&picture);
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return picture;
}

// Saves picture as PNG data under any name (".gif" included, which Qt cannot write).
QString WritePng(const QString &path, const QImage &picture);

// Drags the local files over the picture panel and drops them; whether the drop was taken.
bool DropOnPanel(TfrmMiddle &middle, const QStringList &paths);

// The picture panel as its paint draws it now, over magenta where the paint draws nothing.
QImage PaintedPanel(TfrmMiddle &middle);

} // namespace orrelin::test
