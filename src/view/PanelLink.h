// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace orrelin {

// What the picture panel asks of the window it sits in: the full picture before its pixels are
// read, a new fit when a crop changed the picture's size, the viewer commands its wheel and
// double click run, the file's menu, and whether it may paint now.
class PanelLink {
public:
    // Puts the full picture in place of a reduced copy shown first, waiting for its decode.
    virtual void JoinFullPicture() = 0;
    // The picture took a new size in place: the window fits the group around it.
    virtual void PictureCropped(QSize size) = 0;
    // Runs the viewer command named action; false when there is no such command.
    virtual bool RunViewerCommand(const QString &action) = 0;
    // Runs the file's menu at a screen point (the pointer when none); false when none opened.
    virtual bool Image2ContextPopup(std::optional<QPoint> at) = 0;
    // The panel reached the screen with what it shows.
    virtual void PanelPainted() = 0;
    // The window is rolling: its panels are not painted until it stands.
    [[nodiscard]] virtual bool IsRolling() const = 0;

protected:
    PanelLink() = default;
    ~PanelLink() = default;
    PanelLink(const PanelLink &) = default;
    PanelLink &operator=(const PanelLink &) = default;
};

} // namespace orrelin
