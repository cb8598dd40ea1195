// SPDX-License-Identifier: MIT
#pragma once

#include "frames/FrameWindow.h"

namespace orrelin {

class TfrmRight : public FrameWindow {
    Q_OBJECT

public:
    explicit TfrmRight(QWidget *owner) : FrameWindow(owner) {}

    void RenderFrame(int width, int height) override;
    void LoadSkinValues(const IniFile &file) override;
};

} // namespace orrelin
