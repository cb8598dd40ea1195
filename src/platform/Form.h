// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QRegion>
#include <QWidget>

namespace orrelin {

// The rectangle at left, top of width x height, moved and cut as little as needed for its
// edges and its width and height to be representable: sizes from skins and drags can be huge.
[[nodiscard]] QRect SafeRect(qint64 left, qint64 top, qint64 width, qint64 height);

class FormGroup;

// A window of the group. Its bounds are the program's own model in screen coordinates: window
// managers may report stale positions, so they are never read back from the window system. On
// the screen it is a child of its group's one native window, at its offset in it. A window
// whose size is empty is kept off the screen.
class Form : public QWidget {
    Q_OBJECT

public:
    // A form whose owner is a form joins the owner's group; any other founds a group of its own
    // and owns it. The owner is not the Qt parent: every form of a group is a child of the
    // group's native window.
    explicit Form(QWidget *owner = nullptr);
    ~Form() override;

    [[nodiscard]] QWidget *Owner() const { return OwnerWidget; }
    // The one native window this form shows in.
    [[nodiscard]] FormGroup &Group() const { return *GroupWindow; }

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
    // Whether the form is on the screen when its group is: shown natively, with area and content.
    [[nodiscard]] bool MapsNatively() const;
    // The pixels of the form, in its own coordinates, that take input and show.
    [[nodiscard]] virtual QRegion InputRegion() const;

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
    friend class FormGroup;
    // Moves the model by delta and nothing else: the native window has already moved.
    void FollowNativeMove(QPoint delta) { Bounds.translate(delta); }

    QWidget *OwnerWidget = nullptr;
    FormGroup *GroupWindow = nullptr;
    FormGroup *OwnedGroup = nullptr;
    QRect Bounds;
    bool VisibleProperty = false;
    bool ShownNatively = false;
};

} // namespace orrelin
