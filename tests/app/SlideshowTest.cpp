// SPDX-License-Identifier: MIT
#include "app/Slideshow.h"

#include "TestSupport.h"
#include "app/Settings.h"
#include "app/frmMiddle.h"
#include "platform/FormGroup.h"
#include "view/PicturePanel.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::ReadAll;
using test::WriteFile;

// Steps the slideshow by calling Fire by hand in place of waiting out the interval, and tells the
// picture shown by the file name in ImagePath. The fixture's folder holds three readable pictures
// and, between b.png and c.png, a file that is no picture; a.png is open before a test begins.
// Running says that the slideshow is on and Counting that its interval is under way, and the two
// part while the group is minimised or rolled up. The settings test at the end uses program
// folders of its own.
class SlideshowTest : public test::GroupTest {
protected:
    void SetUp() override
    {
        Picture("a.png", QSize(40, 30));
        Picture("b.png", QSize(40, 30));
        WriteFile(Pictures.filePath(QStringLiteral("broken.png")), "not a picture");
        Picture("c.png", QSize(40, 30));
        Middle->Show();
        test::Open(*Middle, Pictures.filePath(QStringLiteral("a.png")));
    }

    [[nodiscard]] QString Shown() const { return QFileInfo(Middle->ImagePath).fileName(); }

    // The interval is over; the picture shown once the step is done.
    QString Fire()
    {
        EXPECT_TRUE(Middle->Slides->Counting());
        Middle->Slides->Fire();
        // ImagePath may be read only once the step's picture has settled, so the wait comes before
        // Shown.
        EXPECT_TRUE(test::WaitForPicture(*Middle));
        return Shown();
    }
};

TEST_F(SlideshowTest, F5GoesRoundTheFolderPassingOverWhatCannotBeRead)
{
    EXPECT_FALSE(Middle->Slides->Running());
    EXPECT_TRUE(Middle->KeyDown(Qt::Key_F5));
    EXPECT_TRUE(Middle->Slides->Running());
    EXPECT_EQ(Middle->Slides->Interval(), std::chrono::seconds(4));
    EXPECT_EQ(Shown(), u"a.png") << "the first step waits for the interval";
    // From a.png the steps give b.png, then c.png because broken.png is passed over, then a.png
    // again after the end of the folder.
    for (const char *expected : {"b.png", "c.png", "a.png", "b.png"})
        EXPECT_EQ(Fire(), QString::fromLatin1(expected));
    EXPECT_TRUE(Middle->Slides->Running());

    EXPECT_TRUE(Middle->KeyDown(Qt::Key_F5));
    EXPECT_FALSE(Middle->Slides->Running());
    EXPECT_FALSE(Middle->Slides->Counting());
    // The call stands for a timer event that arrives late; it must not move on from b.png.
    Middle->Slides->Fire();
    EXPECT_EQ(Shown(), u"b.png") << "stopped, it steps no more";
}

TEST_F(SlideshowTest, WhatTheUserDoesStopsIt)
{
    const struct {
        const char *Case;
        std::function<void(TfrmMiddle &)> Do;
        bool Stops;
    } cases[] = {
        {"a step", [](TfrmMiddle &m) { m.KeyDown(Qt::Key_Right); }, true},
        {"a zoom", [](TfrmMiddle &m) { m.KeyDown(Qt::Key_Plus); }, true},
        {"a key without a command", [](TfrmMiddle &m) { m.KeyDown(Qt::Key_X); }, true},
        {"a toolbar button's command", [](TfrmMiddle &m) { m.RunViewerCommand(QStringLiteral("mirrorx")); },
         true},
        {"a click on the picture", [](TfrmMiddle &m) { QTest::mouseClick(m.Image2, Qt::LeftButton); }, true},
        {"the wheel over the picture",
         [](TfrmMiddle &m) {
             // An angle of -120 is one notch of an ordinary wheel, turned towards the user.
             QWheelEvent wheel(QPointF(5, 5), m.Image2->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(m.Image2, &wheel);
         },
         true},
        {"Shift held for a key to come", [](TfrmMiddle &m) { m.KeyDown(Qt::Key_Shift); }, false},
        {"Ctrl held for a key to come", [](TfrmMiddle &m) { m.KeyDown(Qt::Key_Control); }, false},
    };
    for (const auto &c : cases) {
        // A case that stops the slideshow leaves it off for the next one, while Shift and Ctrl
        // leave it on. Toggling without this test would turn it off after those.
        if (!Middle->Slides->Running())
            Middle->ToggleSlideshow();
        ASSERT_TRUE(Middle->Slides->Running());
        c.Do(*Middle);
        EXPECT_EQ(Middle->Slides->Running(), !c.Stops) << c.Case;
        // A case such as the step to the right changes the picture, and its loading must not run
        // on into the next case.
        ASSERT_TRUE(test::WaitForPicture(*Middle));
    }
}

TEST_F(SlideshowTest, ItHoldsWhileMinimisedOrRolledUp)
{
    Middle->ToggleSlideshow();
    ASSERT_TRUE(Middle->Slides->Counting());

    Middle->MinimizeGroup();
    // The window system may report the minimised state later, so the event loop has to run before
    // the hold can be seen. Rolling up, further down, takes effect within the call and needs no
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Middle->Group().isMinimized(); }));
    EXPECT_TRUE(Middle->Slides->Running());
    EXPECT_FALSE(Middle->Slides->Counting());
    Middle->Slides->Fire();
    EXPECT_EQ(Shown(), u"a.png") << "held";
    Middle->Group().showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Middle->Slides->Counting(); }));

    Middle->SetRolledUp(true);
    EXPECT_TRUE(Middle->Slides->Running());
    EXPECT_FALSE(Middle->Slides->Counting());
    Middle->SetRolledUp(false);
    EXPECT_TRUE(Middle->Slides->Counting());
    EXPECT_EQ(Fire(), u"b.png");
}

TEST_F(SlideshowTest, WithNothingShownThereIsNothingToGoOnFrom)
{
    // The fixture's window already has a picture open, so it is replaced by one started without
    // any.
    Middle = Folder.Start();
    Middle->ToggleSlideshow();
    EXPECT_FALSE(Middle->Slides->Running());
}

TEST(SlideshowSettingsTest, TheIntervalIsReadWithinItsBoundsAndWrittenBack)
{
    // The bounds are 1 and 3600 seconds: 0 and -5 are raised to 1 and 99999 is lowered to 3600.
    // Text that is no number, the empty one included, gives the default of 4.
    const struct {
        const char *Stored;
        int Seconds;
    } cases[] = {{"10", 10},     {"1", 1},        {"0", 1},   {"-5", 1},
                 {"3600", 3600}, {"99999", 3600}, {"abc", 4}, {"", 4}};
    for (const auto &c : cases) {
        const test::ProgramFolder folder;
        WriteFile(folder.SettingsPath(), QByteArray("[Slideshow]\nInterval=") + c.Stored + "\n");
        {
            // The block ends the window before the file is read, because the settings are written
            // when it is destroyed.
            const auto middle = folder.Start();
            EXPECT_EQ(middle->Slides->Interval(), std::chrono::seconds(c.Seconds)) << c.Stored;
        }
        EXPECT_TRUE(
            ReadAll(folder.SettingsPath()).contains("[Slideshow]\nInterval=" + QByteArray::number(c.Seconds)))
            << c.Stored;
    }
}

} // namespace
} // namespace orrelin
