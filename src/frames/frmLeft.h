// SPDX-License-Identifier: MIT
#pragma once

#include "frames/BorderFrame.h"

namespace orrelin {

// The left border: its edge image tiled down to its corner image at the bottom.
class TfrmLeft : public BorderFrame {
    Q_OBJECT

public:
    explicit TfrmLeft(QWidget *owner) : BorderFrame(owner) {}

    // The resize zone: its left and right limits from the frame's left edge.
    int ResizeBorder1 = 0;
    int ResizeBorder2 = 0;

    void RenderFrame(int width, int height) override;
    [[nodiscard]] QImage Compose(int width, int height, int ratio) const override;
    void UseSkin(std::shared_ptr<const Skin> skin) override;
    [[nodiscard]] ResizeZone ZoneAt(int x, int y) const override;
};

} // namespace orrelin
