// SPDX-License-Identifier: MIT
#include "ApngWriter.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"
#include "app/frmMiddle.h"
#include "picture/Animation.h"
#include "toolbar/SkinButton.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

namespace orrelin {
namespace {

QString Fixture(const char *name)
{
    return QStringLiteral(ORRELIN_SOURCE_DIR "/tests/data/animation/") + QString::fromLatin1(name);
}

// Plays the animated picture at path beside the one under test until it has shown a number of
// frames after its first: as long as a running animation takes to show as many. False when it
// did not.
bool PlayBeside(const QString &path, int frames)
{
    const Animation beside(path);
    QSignalSpy shown(&beside, &Animation::FrameShown);
    return QTest::qWaitFor([&] { return shown.size() >= frames; }, 5000);
}

class AnimationViewTest : public test::GroupTest {
protected:
    // The colour at the middle of the picture panel as painted now.
    QColor PanelColour()
    {
        const QImage painted = test::PaintedPanel(*Middle);
        return painted.pixelColor(painted.width() / 2, painted.height() / 2);
    }

    QString AnimatedPng()
    {
        std::vector<test::ApngFrame> frames;
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            frames.push_back({test::FilledPicture({16, 12}, colour), {0, 0}});
        return test::WriteApng(Pictures.filePath(QStringLiteral("cycle.png")), {16, 12}, frames, 0);
    }

    void Run(const char *action)
    {
        TSkinButton button(Middle.get());
        button.Action = QString::fromLatin1(action);
        button.ExecuteAction();
    }
};

TEST_F(AnimationViewTest, AnimatedPicturesPlayOnThePanelRoundAndRound)
{
    Middle->Show();
    for (const QString &path : {Fixture("cycle.gif"), Fixture("cycle.webp"), AnimatedPng()}) {
        SCOPED_TRACE(path.toStdString());
        test::Open(*Middle, path);
        // The first frame is there as soon as the picture opened, as a still one would be.
        EXPECT_EQ(Middle->Image2->size(), QSize(16, 12));
        EXPECT_EQ(PanelColour(), QColor(Qt::red));
        QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::green), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::blue), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::red), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::green), 5000);
    }
}

TEST_F(AnimationViewTest, APictureThatPlaysOnceStaysOnItsLastFrame)
{
    Middle->Show();
    test::Open(*Middle, Fixture("once.gif"));
    ASSERT_TRUE(Middle->Image2->ShownAnimation());
    QTRY_VERIFY_WITH_TIMEOUT(Middle->Image2->ShownAnimation()->Ended(), 5000);
    EXPECT_EQ(PanelColour(), QColor(Qt::blue));
}

TEST_F(AnimationViewTest, PlayingHoldsWhileTheGroupIsRolledUpOrMinimised)
{
    Middle->Show();
    test::Open(*Middle, Fixture("cycle.gif"));
    const Animation *animation = Middle->Image2->ShownAnimation();
    ASSERT_TRUE(animation);
    QSignalSpy shown(animation, &Animation::FrameShown);
    const struct {
        const char *Name;
        std::function<void(TfrmMiddle &)> Hide, Back;
    } cases[] = {
        {"rolled up", [](TfrmMiddle &m) { m.SetRolledUp(true); },
         [](TfrmMiddle &m) { m.SetRolledUp(false); }},
        {"minimised", [](TfrmMiddle &m) { m.MinimizeGroup(); },
         [](TfrmMiddle &m) { m.Group().setWindowState(m.Group().windowState() & ~Qt::WindowMinimized); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Hide(*Middle);
        EXPECT_TRUE(animation->Paused());
        shown.clear();
        // As long as three frames and more play beside it, and no frame.
        ASSERT_TRUE(PlayBeside(Fixture("cycle.gif"), 4));
        EXPECT_EQ(shown.size(), 0);
        c.Back(*Middle);
        EXPECT_FALSE(animation->Paused());
        EXPECT_TRUE(shown.wait(5000));
    }
}

TEST_F(AnimationViewTest, ACommandStopsTheAnimationAndActsOnTheFrameShown)
{
    Middle->Show();
    const struct {
        const char *Action;
        QSize Size;
        int Zoom;
    } cases[] = {
        {"rotate90right", {12, 16}, 1},
        {"mirrorx", {16, 12}, 1},
        {"zoomin", {16, 12}, 2},
        {"ctrl+wheel", {16, 12}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Action);
        Middle->Image2->Zoom = 1;
        test::Open(*Middle, Fixture("cycle.webp"));
        QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::green), 5000);
        if (c.Action == std::string_view("ctrl+wheel"))
            Middle->Image2->Image2Wheel(QPoint(0, 120), QPoint(), Qt::ControlModifier, QPointF(4, 4));
        else
            Run(c.Action);
        EXPECT_FALSE(Middle->Image2->ShownAnimation());
        ASSERT_TRUE(Middle->Image2->CurrentImage);
        EXPECT_EQ(Middle->Image2->CurrentImage->size(), c.Size);
        EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(5, 5), QColor(Qt::green));
        EXPECT_EQ(Middle->Image2->Zoom, c.Zoom);
    }

    // A crop keeps the part of the frame shown.
    test::Open(*Middle, Fixture("cycle.gif"));
    QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::blue), 5000);
    Middle->Image2->MoveMode = false;
    Middle->Image2->Image2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    Middle->Image2->Image2MouseMove(Qt::NoModifier, 10, 8);
    Middle->Image2->Image2MouseUp(Qt::LeftButton, Qt::NoModifier, 10, 8);
    EXPECT_FALSE(Middle->Image2->ShownAnimation());
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(8, 6));
    EXPECT_EQ(Middle->Image2->CurrentImage->pixelColor(4, 3), QColor(Qt::blue));
}

TEST_F(AnimationViewTest, OpeningAnotherPictureEndsTheAnimation)
{
    Middle->Show();
    test::Open(*Middle, Fixture("cycle.gif"));
    QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::green), 5000);
    QImage still(20, 10, QImage::Format_ARGB32);
    still.fill(Qt::yellow);
    test::Open(*Middle, test::WritePng(Pictures.filePath(QStringLiteral("still.png")), still));
    // As long as three frames and more play beside it: no frame of the animation comes over it.
    ASSERT_TRUE(PlayBeside(Fixture("cycle.gif"), 4));
    EXPECT_EQ(PanelColour(), QColor(Qt::yellow));
    // A still picture has no animation, once its file has been looked at.
    QTRY_VERIFY_WITH_TIMEOUT(!Middle->Image2->ShownAnimation(), 5000);
}

TEST_F(AnimationViewTest, FittingTheWindowKeepsAnEditedAnimationAsItIs)
{
    Middle->Show();
    test::Open(*Middle, Fixture("cycle.webp"));
    QTRY_COMPARE_WITH_TIMEOUT(PanelColour(), QColor(Qt::green), 5000);
    Run("rotate90right");
    const QImage turned = *Middle->Image2->CurrentImage;
    Middle->FitWindowToPicture();
    EXPECT_FALSE(Middle->Image2->ShownAnimation()) << "fitting starts no playback";
    EXPECT_EQ(*Middle->Image2->CurrentImage, turned);
    EXPECT_EQ(Middle->Image2->size(), QSize(12, 16));
}

// A source whose every frame after the first waits until it is let go: a file that is slow to read.
class HeldSource : public FrameSource {
public:
    explicit HeldSource(std::shared_ptr<QSemaphore> gate) : Gate(std::move(gate)) {}

    std::optional<AnimationFrame> Next() override
    {
        if (Given++ > 0)
            Gate->acquire();
        return AnimationFrame{test::FilledPicture({4, 4}, Qt::red), 20};
    }
    bool Rewind() override { return true; }
    int Repeats() const override { return -1; }

private:
    std::shared_ptr<QSemaphore> Gate;
    int Given = 0;
};

TEST(AnimationLeavingTest, LeavingAnAnimationDoesNotWaitForTheFrameBeingRead)
{
    const auto gate = std::make_shared<QSemaphore>();
    auto animation = std::make_unique<Animation>([gate] { return std::make_unique<HeldSource>(gate); });
    // The worker is inside the second frame's read, held at the gate.
    QTRY_VERIFY_WITH_TIMEOUT(animation->Animated(), 5000);
    ASSERT_EQ(gate->available(), 0);
    // Let go of the reader only if the destructor waits, long after it should have returned:
    // a fault then shows as a failure, not as a test that hangs.
    std::atomic<bool> destroyed = false, forced = false;
    std::jthread watchdog([&](const std::stop_token &stop) {
        for (int n = 0; n < 1000 && !stop.stop_requested() && !destroyed; ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!destroyed) {
            forced = true;
            gate->release(100);
        }
    });
    animation.reset();
    destroyed = true;
    watchdog.join();
    EXPECT_FALSE(forced) << "the destructor waited for the frame being read";
    gate->release(100);
    QTRY_COMPARE_WITH_TIMEOUT(AnimationsWindingDown(), 0, 5000);
}

} // namespace
} // namespace orrelin
