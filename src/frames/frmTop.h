// SPDX-License-Identifier: MIT
#pragma once

#include "frames/FrameWindow.h"

namespace orrelin {

class TfrmTop : public FrameWindow {
    Q_OBJECT

public:
    explicit TfrmTop(QWidget *owner) : FrameWindow(owner) {}

    void RenderFrame(int width, int height) override;
    void LoadSkinValues(const IniFile &file) override;
};

} // namespace orrelin
