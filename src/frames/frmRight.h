// SPDX-License-Identifier: MIT
#pragma once

#include "frames/BorderFrame.h"

namespace orrelin {

// The right border: its edge image tiled down to its corner image at the bottom.
class TfrmRight : public BorderFrame {
    Q_OBJECT

public:
    explicit TfrmRight(QWidget *owner) : BorderFrame(owner) {}

    // The resize zones: left and right limits, then the corner zone's upper and lower limits
    // above the bottom edge.
    int ResizeBorder1 = 0;
    int ResizeBorder2 = 0;
    int ResizeBorder3 = 0;
    int ResizeBorder4 = 0;

    void RenderFrame(int width, int height) override;
    [[nodiscard]] QImage Compose(int width, int height, int ratio) const override;
    void UseSkin(std::shared_ptr<const Skin> skin) override;
    [[nodiscard]] ResizeZone ZoneAt(int x, int y) const override;
};

} // namespace orrelin
