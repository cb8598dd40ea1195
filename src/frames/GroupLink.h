// SPDX-License-Identifier: MIT
#pragma once

#include "skin/FrameMetrics.h"

#include <QRect>
#include <QString>

#include <memory>

namespace orrelin {

struct Skin;

// What the frames ask of the middle window, which owns the group and implements this: the look
// to draw, the placement to follow, and the commands of the title bar's buttons and menu. The
// frames know the middle window by nothing else.
class GroupLink {
public:
    // The look: the application is active, the group rolled up to its title bar.
    [[nodiscard]] virtual bool IsActiveLook() const = 0;
    [[nodiscard]] virtual bool IsRolledUp() const = 0;
    // The frame sizes of the current look.
    [[nodiscard]] virtual FrameSizes CurrentFrames() const = 0;
    // The title bar's caption as the skin gives it.
    [[nodiscard]] virtual QString CaptionText() const = 0;
    // The skin in use, which the frames draw until they are handed one; null before the first.
    [[nodiscard]] virtual const std::shared_ptr<const Skin> &SkinInUse() const = 0;
    // The folder that holds the Skins and Buttons folders.
    [[nodiscard]] virtual QString ProgramFolder() const = 0;

    // The middle window's rectangle, and placing the group around a new one.
    [[nodiscard]] virtual QRect MiddleBounds() const = 0;
    virtual void PlaceWindowGroup(int x, int y, int width, int height) = 0;
    // Moves the whole group by a distance, rolled up or not; nothing is rendered.
    virtual void MoveGroupBy(int dx, int dy) = 0;

    // The title bar's buttons and skin menu.
    virtual void CloseGroup() = 0;
    virtual void MinimizeGroup() = 0;
    virtual void FitWindowToPicture() = 0;
    virtual void SetRolledUp(bool value) = 0;
    // Switches to the skin in the folder of that name under Skins: once it is read, off the GUI
    // thread, the group is redrawn in it.
    virtual void SwitchSkin(const QString &folder) = 0;
    // The tooltip of the viewer command named action, with its key.
    [[nodiscard]] virtual QString CommandToolTip(const QString &action) const = 0;

protected:
    GroupLink() = default;
    ~GroupLink() = default;
    GroupLink(const GroupLink &) = default;
    GroupLink &operator=(const GroupLink &) = default;
};

} // namespace orrelin
