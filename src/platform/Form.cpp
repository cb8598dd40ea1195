// SPDX-License-Identifier: MIT
#include "platform/Form.h"

#include "platform/FormGroup.h"

#include <algorithm>
#include <limits>

namespace orrelin {

namespace {
// The far edge of a span that starts at start and is length long, within int and such that
// far - start + 1 is an int as well.
std::pair<int, int> SafeSpan(qint64 start, qint64 length)
{
    constexpr qint64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const qint64 s = std::clamp(start, lo + 1, hi);
    const qint64 far = std::clamp(s + length - 1, std::max(lo, s - hi), std::min(hi, s + hi - 1));
    return {int(s), int(far)};
}
} // namespace

QRect SafeRect(qint64 left, qint64 top, qint64 width, qint64 height)
{
    const auto [x1, x2] = SafeSpan(left, width);
    const auto [y1, y2] = SafeSpan(top, height);
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

Form::Form(QWidget *owner) : OwnerWidget(owner)
{
    if (auto *ownerForm = qobject_cast<Form *>(owner)) {
        GroupWindow = &ownerForm->Group();
    } else {
        OwnedGroup = new FormGroup;
        GroupWindow = OwnedGroup;
    }
    setParent(GroupWindow);
    // The group can be 0 wide: nothing may hold a window at a minimum size.
    setMinimumSize(0, 0);
    // Off until the model maps it, even when the group window shows.
    setVisible(false);
    GroupWindow->Join(*this);
}

Form::~Form()
{
    GroupWindow->Leave(*this);
    if (OwnedGroup) {
        // The group window deletes its children: this form is already on its way out.
        setParent(nullptr);
        delete OwnedGroup;
    }
}

void Form::SetBounds(int left, int top, int width, int height)
{
    if (width != Width() || height != Height())
        FormCanResize(width, height);
    ApplyBounds(SafeRect(left, top, width, height));
}

void Form::FormCanResize(int, int) {}

void Form::ApplyBounds(const QRect &bounds)
{
    if (bounds == Bounds)
        return;
    Bounds = bounds;
    SyncNative();
    BoundsChanged();
}

void Form::Show()
{
    const bool first = !VisibleProperty;
    VisibleProperty = true;
    ShowNative();
    if (first)
        FormShow();
}

void Form::ShowNative()
{
    ShownNatively = true;
    SyncNative();
}

void Form::HideNative()
{
    ShownNatively = false;
    SyncNative();
}

bool Form::MapsNatively() const
{
    return ShownNatively && Bounds.width() > 0 && Bounds.height() > 0 && HasContent();
}

QRegion Form::InputRegion() const
{
    return QRegion(0, 0, std::min(Bounds.width(), QWIDGETSIZE_MAX),
                   std::min(Bounds.height(), QWIDGETSIZE_MAX));
}

void Form::SyncNative()
{
    GroupWindow->Sync();
}

} // namespace orrelin
