// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace orrelin::test {

// A picture that tells where each of its pixels came from: pixel (x, y) is opaque with red x,
// green y and blue marker, so a composed picture shows which image was drawn where, from which
// column and row, and how far it was stretched. Sides up to 256.
[[nodiscard]] QImage MarkedPicture(QSize size, int marker);

// The column, row and marker of a pixel of a MarkedPicture, read back from a composed picture.
struct Mark {
    int Column = -1;
    int Row = -1;
    int Marker = -1;
    int Alpha = 0;
    bool operator==(const Mark &) const = default;
};
[[nodiscard]] Mark MarkAt(const QImage &picture, int x, int y);

// Writes a skin folder piece by piece: its description file and its pictures.
class SkinWriter {
public:
    explicit SkinWriter(QString folder);

    [[nodiscard]] const QString &Folder() const { return Path; }
    // Replaces values.ini with text.
    SkinWriter &Values(const QByteArray &text);
    // Saves picture as name (format by extension).
    SkinWriter &Picture(const QString &name, const QImage &picture);
    // Saves a MarkedPicture of size as name.
    SkinWriter &Marked(const QString &name, QSize size, int marker);
    // Writes bytes that are no picture as name.
    SkinWriter &Garbage(const QString &name);

private:
    QString Path;
};

// A frame window that counts its renderings.
template <typename Frame> class RenderCounting : public Frame {
public:
    using Frame::Frame;
    int Renders = 0;
    void RenderFrame(int width, int height) override
    {
        ++Renders;
        Frame::RenderFrame(width, height);
    }
};

} // namespace orrelin::test
