// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Form.h"

#include <QImage>
#include <QRegion>

namespace orrelin {

// The pixels of picture whose alpha is at least minAlpha, as a region. By default soft edges
// count in full: a pixel of alpha 1 is inside.
[[nodiscard]] QRegion OpaqueRegion(const QImage &picture, int minAlpha = 1);

// Picture with every pixel at full alpha in its own colour, as it shows where nothing blends
// it with what lies below: a soft edge keeps its colour instead of going dark. With a dense twin,
// the twin's copy, laid over the picture's own so that a pixel the twin leaves faint takes its
// colour from the 1x pixel it lies in, never black.
[[nodiscard]] QImage OpaqueCopy(const QImage &picture, const QImage &dense = {});

// The least alpha a pixel keeps where no compositing manager runs: the shape is cut there, and
// what is kept shows opaque.
constexpr int HalfAlpha = 128;

// A window whose every pixel, alpha included, comes from one composed picture.
class LayeredForm : public Form {
    Q_OBJECT

public:
    explicit LayeredForm(QWidget *owner = nullptr);

    // Shows picture as the window's contents at constantAlpha (255 = as drawn) and sizes the
    // window to it where it stands. Clicks over fully transparent pixels reach what lies below.
    // A dense twin (the same contents at a device pixel ratio above 1) is painted in its place;
    // picture alone still gives the size and the shape.
    void PushLayered(const QImage &picture, int constantAlpha = 255, const QImage &dense = {});

    // With a compositing manager alpha shows; without one the window is cut where alpha falls
    // below HalfAlpha and the rest is drawn opaque, with no constant alpha. Follows the group's
    // compositor watch from creation on.
    void UseCompositing(bool composited);
    [[nodiscard]] bool Compositing() const { return Composited; }

    [[nodiscard]] const QImage &LayeredPicture() const { return Picture; }
    // The dense twin pushed with it; null when the picture itself is painted.
    [[nodiscard]] const QImage &DensePicture() const { return Dense; }
    [[nodiscard]] int LayeredAlpha() const { return ConstantAlpha; }
    [[nodiscard]] QRegion InputRegion() const override { return Shape; }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] bool HasContent() const override { return !Shape.isEmpty(); }

private:
    // Takes the shape, and the opaque copy where it is drawn, from the picture.
    void CutShape();

    QImage Picture;
    QImage Dense;
    QImage Opaque; // the picture drawn without a compositing manager; null with one
    QRegion Shape;
    int ConstantAlpha = 255;
    bool Composited = true;
};

} // namespace orrelin
