// SPDX-License-Identifier: MIT
#pragma once

#include "TestSupport.h"

#include <QPainter>

namespace orrelin::test {

// A picture of size whose pixels are colour, except a fully transparent left column.
inline QImage ButtonPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    for (int y = 0; y < size.height(); ++y)
        picture.setPixel(0, y, qRgba(0, 0, 0, 0));
    return picture;
}

// Writes a button-set folder: values.ini with text, and one picture per state for each action
// (action_normal.png red, _mouseover.png green, _inactive.png grey, _selected.png blue).
inline QString WriteButtonSet(const QString &folder, const QByteArray &ini, const QStringList &actions = {},
                              QSize size = QSize(32, 32))
{
    WriteFile(folder + QStringLiteral("/values.ini"), ini);
    const std::pair<const char *, QColor> states[] = {{"normal", QColor(255, 0, 0)},
                                                      {"mouseover", QColor(0, 255, 0)},
                                                      {"inactive", QColor(128, 128, 128)},
                                                      {"selected", QColor(0, 0, 255)}};
    for (const QString &action : actions) {
        for (const auto &[state, colour] : states)
            ButtonPicture(size, colour)
                .save(folder + u'/' + action + u'_' + QString::fromLatin1(state) + QStringLiteral(".png"));
    }
    return folder;
}

// The [Button-i] section of a button with the pictures WriteButtonSet draws for action.
inline QByteArray ButtonSection(int index, const QString &action, int x, int y, int w = 32, int h = 32)
{
    const QByteArray a = action.toUtf8();
    return QStringLiteral("[Button-%1]\nAction=%2\nX=%3\nY=%4\nWidth=%5\nHeight=%6\n")
               .arg(index)
               .arg(action)
               .arg(x)
               .arg(y)
               .arg(w)
               .arg(h)
               .toUtf8() +
           "normalImage=" + a + "_normal.png\nmouseoverImage=" + a + "_mouseover.png\ninactiveImage=" + a +
           "_inactive.png\nselectedImage=" + a + "_selected.png\n";
}

} // namespace orrelin::test
