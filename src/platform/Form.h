// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QWidget>

namespace orrelin {

// The rectangle at left, top of width x height, moved and cut as little as needed for its
// edges and its width and height to be representable: sizes from skins and drags can be huge.
[[nodiscard]] QRect SafeRect(qint64 left, qint64 top, qint64 width, qint64 height);

// A top-level window of the group. Its bounds are the program's own model: window managers may
// report stale positions, so they are never read back from the window system. A window whose
// size is empty is kept off the screen, since X11 cannot map it.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    [[nodiscard]] int Left() const { return Bounds.x(); }
    [[nodiscard]] int Top() const { return Bounds.y(); }
    [[nodiscard]] int Width() const { return Bounds.width(); }
    [[nodiscard]] int Height() const { return Bounds.height(); }
    [[nodiscard]] QRect BoundsRect() const { return Bounds; }

    // Moves and sizes the window; FormCanResize is raised first when the size changes.
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    // The visibility property: set only by Show. PlaceWindowGroup shows frames whose property
    // is still off; the roll animation changes the native state alone.
    [[nodiscard]] bool Visible() const { return VisibleProperty; }
    void Show();

    [[nodiscard]] bool NativeShown() const { return ShownNatively; }
    void ShowNative();
    void HideNative();

protected:
    // Raised when Show first sets the visibility property.
    virtual void FormShow() {}
    // Raised before the size changes to newWidth x newHeight; the change always goes ahead.
    virtual void FormCanResize(int newWidth, int newHeight);
    // Raised after the bounds changed, to lay out children.
    virtual void BoundsChanged() {}
    // Whether the window has anything to show; an empty window stays off the screen.
    [[nodiscard]] virtual bool HasContent() const { return true; }

    // Changes the bounds without raising FormCanResize, as when a window takes the size of
    // the picture pushed to it.
    void ApplyBounds(const QRect &bounds);
    // Puts the native window in step with the model: geometry and whether it is mapped.
    void SyncNative();

private:
    QRect Bounds;
    bool VisibleProperty = false;
    bool ShownNatively = false;
};

} // namespace orrelin
