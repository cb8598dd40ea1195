// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Form.h"

#include <QImage>
#include <QRegion>

namespace orrelin {

// The pixels of picture whose alpha is not 0, as a region. Soft edges count in full: a pixel of
// alpha 1 is inside.
[[nodiscard]] QRegion OpaqueRegion(const QImage &picture);

// A window whose every pixel, alpha included, comes from one composed picture.
class LayeredForm : public Form {
    Q_OBJECT

public:
    explicit LayeredForm(QWidget *owner = nullptr);

    // Shows picture as the window's contents at constantAlpha (255 = as drawn) and sizes the
    // window to it where it stands. Clicks over fully transparent pixels reach what lies below.
    void PushLayered(const QImage &picture, int constantAlpha = 255);

    [[nodiscard]] const QImage &LayeredPicture() const { return Picture; }
    [[nodiscard]] int LayeredAlpha() const { return ConstantAlpha; }
    [[nodiscard]] QRegion InputRegion() const override { return Shape; }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] bool HasContent() const override { return !Shape.isEmpty(); }

private:
    QImage Picture;
    QRegion Shape;
    int ConstantAlpha = 255;
};

} // namespace orrelin
