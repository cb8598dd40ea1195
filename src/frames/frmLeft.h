// SPDX-License-Identifier: MIT
#pragma once

#include "frames/FrameWindow.h"

namespace orrelin {

class TfrmLeft : public FrameWindow {
    Q_OBJECT

public:
    explicit TfrmLeft(QWidget *owner) : FrameWindow(owner) {}

    void RenderFrame(int width, int height) override;
    void LoadSkinValues(const IniFile &file) override;
};

} // namespace orrelin
