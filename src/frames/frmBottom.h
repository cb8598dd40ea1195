// SPDX-License-Identifier: MIT
#pragma once

#include "frames/BorderFrame.h"

namespace orrelin {

// The bottom border between the two lower corners: one copy of its image stretched across.
class TfrmBottom : public BorderFrame {
    Q_OBJECT

public:
    explicit TfrmBottom(QWidget *owner) : BorderFrame(owner) {}

    // The resize zone: its upper and lower limits from the frame's top edge.
    int ResizeBorder1 = 0;
    int ResizeBorder2 = 0;

    void RenderFrame(int width, int height) override;
    [[nodiscard]] QImage Compose(int width, int height, int ratio) const override;
    void UseSkin(std::shared_ptr<const Skin> skin) override;
    [[nodiscard]] ResizeZone ZoneAt(int x, int y) const override;
};

} // namespace orrelin
