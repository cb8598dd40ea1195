// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

namespace orrelin::test {

// One frame of an animated PNG as written: its picture placed at At on the canvas.
struct ApngFrame {
    QImage Picture;
    QPoint At;
    quint16 DelayNumerator = 1; // seconds as a fraction
    quint16 DelayDenominator = 10;
    quint8 Dispose = 0; // 0 none, 1 background, 2 previous
    quint8 Blend = 0;   // 0 source, 1 over
};

// Writes an animated PNG of canvas size whose default picture is the first frame; plays 0 is
// for ever. Returns path.
QString WriteApng(const QString &path, QSize canvas, const std::vector<ApngFrame> &frames, quint32 plays);

} // namespace orrelin::test
