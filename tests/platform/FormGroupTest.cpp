// SPDX-License-Identifier: MIT
#include "platform/FormGroup.h"

#include "picture/Picture.h"
#include "platform/LayeredForm.h"
#include "platform/WindowBatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Counts the native window's moves and resizes.
class GeometryCounter : public QObject {
public:
    // An event filter sees the widget's events before the widget does. Qt drops a filter object
    // that is destroyed, so the counter may go before the widget it watches.
    explicit GeometryCounter(QWidget &widget) { widget.installEventFilter(this); }
    int Changes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            ++Changes;
        // False passes the event on. With true the group would never handle its own moves and
        // resizes, and the test would change what it measures.
        return false;
    }
};

// A founder and a layered member whose picture is opaque only in its left half.
struct TwoForms {
    // The founder spans x 100 to 150 and y 100 to 140, the member x 80 to 100 and y 90 to 100.
    // They meet only at a corner, so the rectangle around both starts at (80, 90), measures 70 by
    // 50 and has areas that belong to neither form.
    TwoForms()
    {
        Founder.SetBounds(100, 100, 50, 40);
        QImage picture = NewPicture(20, 10);
        // Columns 10 to 19 are left as NewPicture made them, and the shape test relies on their
        // being transparent.
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x)
                picture.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
        Member.PushLayered(picture);
        Member.SetBounds(80, 90, 20, 10);
        Founder.Show();
        Member.Show();
    }
    // Declared before Member, whose initialiser takes its address. Members are destroyed in
    // reverse order, so Member goes first.
    Form Founder;
    LayeredForm Member{&Founder};
};

TEST(FormGroupTest, OneNativeWindowCoversTheShownFormsEachAtItsOffset)
{
    TwoForms forms;
    FormGroup &group = forms.Founder.Group();
    ASSERT_EQ(&forms.Member.Group(), &group);
    EXPECT_TRUE(group.isWindow());
    EXPECT_FALSE(forms.Founder.isWindow());
    EXPECT_TRUE(group.isVisible());
    EXPECT_EQ(group.geometry(), QRect(80, 90, 70, 50));
    // Inside the group a form stands at its own position less the group's: 100 - 80 = 20 across
    // and 100 - 90 = 10 down.
    EXPECT_EQ(forms.Founder.geometry(), QRect(20, 10, 50, 40));
    EXPECT_EQ(forms.Member.geometry(), QRect(0, 0, 20, 10));
    // The shape: the founder whole, the member's opaque pixels only.
    EXPECT_TRUE(group.Shape().contains(QPoint(25, 15)));
    EXPECT_TRUE(group.Shape().contains(QPoint(5, 5)));
    EXPECT_FALSE(group.Shape().contains(QPoint(15, 5))) << "a transparent pixel lets clicks through";
    EXPECT_FALSE(group.Shape().contains(QPoint(5, 30))) << "outside every form";

    forms.Member.HideNative();
    EXPECT_EQ(group.geometry(), QRect(100, 100, 50, 40)) << "a hidden form no longer counts";
    EXPECT_FALSE(forms.Member.isVisible());
    forms.Founder.HideNative();
    EXPECT_FALSE(group.isVisible()) << "nothing to show";
}

TEST(FormGroupTest, TheGroupShowsOnlyOnceItsFounderDoes)
{
    Form founder;
    founder.SetBounds(0, 0, 10, 10);
    Form member(&founder);
    member.SetBounds(10, 0, 10, 10);
    // The member asks to be shown first; the group stays hidden until the founder asks too, and
    // then covers both at once.
    member.Show();
    EXPECT_FALSE(founder.Group().isVisible());
    founder.Show();
    EXPECT_TRUE(founder.Group().isVisible());
    EXPECT_EQ(founder.Group().geometry(), QRect(0, 0, 20, 10));
}

TEST(FormGroupTest, ABatchMovesAndSizesTheNativeWindowOnce)
{
    TwoForms forms;
    FormGroup &group = forms.Founder.Group();
    // Delivers what showing the forms has left in the queue, so that the counter installed next
    // sees the batch's changes and not those.
    QCoreApplication::processEvents();
    GeometryCounter counter(group);
    WindowBatch batch(2);
    batch.Add(forms.Founder, QRect(300, 200, 60, 40), Placement::NoZOrder);
    batch.Add(forms.Member, QRect(280, 190, 20, 10), Placement::NoZOrder);
    batch.Apply();
    // The founder now ends at x 360 and y 240 and the member starts at (280, 190), which gives 80
    // by 50.
    EXPECT_EQ(group.geometry(), QRect(280, 190, 80, 50));
    QCoreApplication::processEvents();
    EXPECT_LE(counter.Changes, 2) << "one move and one resize, not one per form";
    EXPECT_EQ(forms.Founder.geometry(), QRect(20, 10, 60, 40));
}

// The window manager may move the window (a system move, a workspace, keeping it on screen):
// the forms' model follows it, while late news of the program's own earlier moves does not
// move anything.
TEST(FormGroupTest, TheModelFollowsAMoveMadeByTheWindowSystem)
{
    TwoForms forms;
    FormGroup &group = forms.Founder.Group();
    QCoreApplication::processEvents();
    // The group stood at (80, 90), so this shifts it by 50 across and 70 down. Both forms' bounds
    // must shift alike: the founder from (100, 100) to (150, 170).
    group.move(130, 160);
    QCoreApplication::processEvents();
    EXPECT_EQ(forms.Founder.BoundsRect(), QRect(150, 170, 50, 40));
    EXPECT_EQ(forms.Member.BoundsRect(), QRect(130, 160, 20, 10));

    forms.Founder.SetBounds(200, 170, 50, 40); // the group now starts at (130, 160) still
    forms.Founder.SetBounds(250, 170, 50, 40);
    // Names the position the group already has, so there is no shift to hand on, and the founder
    // must stay at 250 instead of going back to 200.
    QMoveEvent late(QPoint(130, 160), QPoint(130, 160));
    QCoreApplication::sendEvent(&group, &late);
    EXPECT_EQ(forms.Founder.BoundsRect(), QRect(250, 170, 50, 40));
    EXPECT_EQ(forms.Member.BoundsRect(), QRect(130, 160, 20, 10));
}

TEST(FormGroupTest, TheWindowTakesTheFoundersTitle)
{
    Form founder;
    founder.setWindowTitle(QStringLiteral("Orrelin"));
    EXPECT_EQ(founder.Group().windowTitle(), u"Orrelin");
}

TEST(FormGroupTest, DeletingAMemberOrTheFounderLeavesNothingBehind)
{
    auto founder = std::make_unique<Form>();
    // Held by a plain pointer because the test deletes it by hand while the founder lives on.
    auto *member = new Form(founder.get());
    founder->SetBounds(0, 0, 10, 10);
    member->SetBounds(10, 0, 10, 10);
    founder->Show();
    member->Show();
    delete member;
    EXPECT_EQ(founder->Group().geometry(), QRect(0, 0, 10, 10));
    // QPointer turns null when its object is destroyed, so it can tell after the founder's end
    // whether the group went as well.
    QPointer<FormGroup> group(&founder->Group());
    new Form(founder.get()); // owned by the group from here on
    founder.reset();
    EXPECT_TRUE(group.isNull());
}

} // namespace
} // namespace orrelin
