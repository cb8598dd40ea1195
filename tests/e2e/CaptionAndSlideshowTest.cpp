// SPDX-License-Identifier: MIT
// The name on screen and the slideshow, end to end: the real binary under openbox with a
// compositing manager. The title bar's caption must name the picture shown and its place in
// the folder, and F5 must step through the folder by itself.
#include "TestSupport.h"
#include "XServer.h"
#include "frames/FrameComposition.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

bool Near(QRgb seen, QRgb colour, int tolerance)
{
    return std::abs(qRed(seen) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(seen) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(seen) - qBlue(colour)) <= tolerance;
}

class CaptionAndSlideshowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "openbox", "xcompmgr", "xdotool", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/deps installs it)";
        }
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(test::InstallProgram(Folder.path()));
        Server = std::make_unique<test::XServer>(1280, 1024, QStringLiteral("openbox"));
        ASSERT_TRUE(Server->IsRunning()) << "Xvfb could not be started";
        ASSERT_TRUE(Server->WindowManagerReady()) << "openbox did not start";
        Layout = std::make_unique<test::SkinLayout>(Folder.path());
    }

    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    // How many pixels of the caption's place in the title bar of the group at group disagree with
    // text drawn there as the program draws it: in the caption's colour where the text does not
    // reach, or not in it where the text covers the pixel whole. Anti-aliased edges do not count.
    [[nodiscard]] int Disagreement(const QImage &shot, const QRect &group, const QString &text) const
    {
        const TitleBarSkin &bar = Layout->TitleBar;
        const QSize size(group.width(), Layout->Frames.TopHeight);
        const std::optional<QFont> font = CaptionFont(bar.FontName, bar.FontSize, bar.FontStyle);
        if (!font || size.isEmpty())
            return INT_MAX;
        std::vector<QRect> buttons;
        buttons.reserve(CaptionButtonCount);
        for (int n = 0; n < CaptionButtonCount; ++n)
            buttons.emplace_back(
                ButtonOriginFor(bar.ButtonPlacements[std::size_t(n)][Look::Active], size.width()),
                Layout->ButtonPicture.size());
        const FittedCaption caption = FitCaption(
            text, *font, CaptionLayoutRect(bar.CaptionRect[Look::Active], size.width(), size.height()), size,
            buttons, bar.HorAlign, bar.VerAlign);
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            DrawCaption(painter, caption, 0xFFFFFFFF);
        }
        int disagree = 0;
        const QRect clip = caption.Clip.toAlignedRect() & QRect(QPoint(0, 0), size);
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            for (int x = clip.left(); x <= clip.right(); ++x) {
                if (std::any_of(buttons.begin(), buttons.end(),
                                [&](const QRect &b) { return b.contains(x, y); }))
                    continue;
                const int alpha = qAlpha(drawn.pixel(x, y));
                const bool coloured = Near(shot.pixel(group.topLeft() + QPoint(x, y)), bar.CaptionColor, 48);
                disagree += (alpha == 255 && !coloured) || (alpha == 0 && coloured);
            }
        }
        return disagree;
    }

    // Whether the screen shows text as the caption, and not wrong, which differs from it in a
    // character or two.
    [[nodiscard]] bool ShowsCaption(const QImage &shot, const QString &text, const QString &wrong) const
    {
        const QRect group = Server->Geometry(Window);
        if (shot.isNull() || group.isNull())
            return false;
        const int right = Disagreement(shot, group, text);
        // The program draws the caption as the test does, so right is 0 but for a stray pixel;
        // one digit the other way leaves about ten in disagreement.
        return right <= 3 && Disagreement(shot, group, wrong) > right + 4;
    }

    [[nodiscard]] bool ShowsColour(const QImage &shot, QColor colour) const
    {
        const QRect group = Server->Geometry(Window);
        return !shot.isNull() && !group.isNull() &&
               Near(shot.pixel(Layout->PanelOf(group).center()), colour.rgb(), 8);
    }

    QTemporaryDir Folder;
    std::unique_ptr<test::XServer> Server;
    std::unique_ptr<test::SkinLayout> Layout;
    QProcess Program;
    QString Window;
};

TEST_F(CaptionAndSlideshowTest, TheCaptionNamesThePictureAndItsPlaceAndF5StepsByItself)
{
    const struct {
        const char *Name;
        QColor Colour;
    } pictures[] = {{"1-red.png", QColor(200, 60, 50)},
                    {"2-green.png", QColor(60, 150, 70)},
                    {"3-blue.png", QColor(50, 90, 210)}};
    for (const auto &p : pictures)
        test::WritePicture(Folder.filePath(QStringLiteral("pictures/") + QString::fromLatin1(p.Name)),
                           QSize(360, 240), p.Colour);
    test::WriteFile(Folder.filePath(QStringLiteral("orrelin.ini")),
                    "[Placement]\nX=200\nY=150\n[Slideshow]\nInterval=1\n");

    Program.setProcessEnvironment(Server->ClientEnvironment());
    Program.setProcessChannelMode(QProcess::ForwardedChannels);
    Program.start(Folder.filePath(QStringLiteral("orrelin")),
                  {Folder.filePath(QStringLiteral("pictures/2-green.png"))});
    ASSERT_TRUE(Program.waitForStarted(10000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Server->Windows(QStringLiteral("orrelin")).size() == 1; }, 20000))
        << "the window never showed";
    Window = Server->Windows(QStringLiteral("orrelin")).front();

    const auto caption = [](const char *name, int index) {
        return QStringLiteral("%1 (%2/3) \u2014 Orrelin").arg(QString::fromLatin1(name)).arg(index);
    };
    const auto shows = [&](int n) {
        return [&, n](const QImage &shot) {
            // The same name at another place.
            const QString wrong = caption(pictures[n].Name, (n + 1) % 3 + 1);
            return ShowsColour(shot, pictures[n].Colour) &&
                   ShowsCaption(shot, caption(pictures[n].Name, n + 1), wrong);
        };
    };
    const auto saveOnFailure = [](const QImage &shot, bool ok) {
        if (!ok && !shot.isNull())
            shot.save(QDir::temp().filePath(QStringLiteral("orrelin-e2e-caption.png")));
        return ok;
    };
    QImage shot = Server->WaitForScreen(shows(1), 20000);
    ASSERT_TRUE(saveOnFailure(shot, shows(1)(shot))) << "the caption does not name 2-green.png, 2 of 3";
    EXPECT_EQ(Server->WindowName(Window), u"2-green.png \u2014 Orrelin")
        << "the window's own title is the file's";

    // The slideshow goes on by itself, round the folder to its start.
    ASSERT_TRUE(Server->Xdotool({QStringLiteral("key"), QStringLiteral("F5")}));
    shot = Server->WaitForScreen(shows(2), 15000);
    ASSERT_TRUE(saveOnFailure(shot, shows(2)(shot))) << "F5 did not step on to 3-blue.png";
    shot = Server->WaitForScreen(shows(0), 15000);
    EXPECT_TRUE(saveOnFailure(shot, shows(0)(shot))) << "the slideshow did not go round to 1-red.png";
}

} // namespace
} // namespace orrelin
