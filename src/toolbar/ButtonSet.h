// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orrelin {

// One button of a button set as its [Button-N] section describes it.
struct ButtonDescription {
    QString Action; // as written, case kept
    int X = 0;
    int Y = 0;
    int Width = 32;
    int Height = 32;
    // Each empty when not named, missing or unreadable.
    QImage NormalImage;
    QImage MouseOverImage;
    QImage InactiveImage;
    QImage SelectedImage;
    // Their double-density variants ("@2x" before each name's extension), at device pixel
    // ratio 2; each empty where the set has none.
    QImage NormalDouble;
    QImage MouseOverDouble;
    QImage InactiveDouble;
    QImage SelectedDouble;
};

// A button-set folder read whole, its pictures decoded. Never changed once read, so it can be
// built on any thread; a switch of sets builds a new one and makes the toolbar's buttons from it.
struct ButtonSet {
    QString Folder;                         // the folder read, as it was named
    std::optional<int> ToolbarHeight;       // none: the toolbar keeps the height it has
    std::vector<ButtonDescription> Buttons; // in the order of their sections
};

// Reads the button set in folder: the buttons its description declares and describes, with
// their pictures found without regard to case beside the description. A missing folder or
// description gives a set without buttons. Safe on any thread.
[[nodiscard]] std::shared_ptr<const ButtonSet> ReadButtonSet(const QString &folder);

} // namespace orrelin
