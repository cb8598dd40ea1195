// SPDX-License-Identifier: MIT
// The group under a real window manager, named by ORRELIN_E2E_WM (openbox, xfwm4, metacity,
// kwin, or none): one managed window that moves, resizes, minimises, stacks and changes
// workspace as a whole. Every check reads X properties or a screenshot.
#include "TestSupport.h"
#include "XServer.h"
#include "picture/Picture.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace orrelin {
namespace {

constexpr QSize ScreenSize(1280, 1024);
constexpr QColor PictureColour(30, 160, 90);
constexpr int ToolbarHeight = test::SkinLayout::ToolbarHeight;
using test::RectText;

QString WindowManager()
{
    const QString name = qEnvironmentVariable("ORRELIN_E2E_WM");
    return name.isEmpty() ? QStringLiteral("none") : name;
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("ORRELIN_E2E_WM"))
            GTEST_SKIP() << "run by the window-manager matrix, which sets ORRELIN_E2E_WM";
        const QString binaries[][2] = {{QStringLiteral("fluxbox"), QStringLiteral("fluxbox")},
                                       {QStringLiteral("openbox"), QStringLiteral("openbox")},
                                       {QStringLiteral("xfwm4"), QStringLiteral("xfwm4")},
                                       {QStringLiteral("metacity"), QStringLiteral("metacity")},
                                       {QStringLiteral("kwin"), QStringLiteral("kwin_x11")}};
        for (const auto &[name, binary] : binaries) {
            if (Manager == name && QStandardPaths::findExecutable(binary).isEmpty())
                GTEST_SKIP() << binary.toStdString() << " is not installed (scripts/deps installs it)";
        }
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(test::InstallProgram(Folder.path()));
        Server = std::make_unique<test::XServer>(ScreenSize.width(), ScreenSize.height(), Manager,
                                                 !StartsWithoutCompositor());
        ASSERT_TRUE(Server->IsRunning()) << "Xvfb could not be started";
        if (HasManager()) {
            ASSERT_TRUE(Server->WindowManagerReady()) << Manager.toStdString() << " did not start";
        }

        Layout = std::make_unique<test::SkinLayout>(Folder.path());
    }

    void TearDown() override
    {
        for (QProcess *p : {&Program, &Other}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (HasFailure())
            Server->Screenshot().save(
                QDir::temp().filePath(QStringLiteral("orrelin-e2e-%1-failure.png").arg(Manager)));
    }

    [[nodiscard]] bool HasManager() const { return Manager != u"none"; }
    // The managers that do not composite: the group first shows with no compositing manager at
    // all, then xcompmgr comes.
    [[nodiscard]] bool StartsWithoutCompositor() const { return Manager == u"none" || Manager == u"fluxbox"; }

    // Whether the group's minimise button shows its active look in the screenshot.
    [[nodiscard]] bool LooksActive(const QImage &shot, const QRect &group) const
    {
        const QImage &active = Layout->ButtonPicture;
        const QPoint centre = ButtonCentre(group, 2);
        if (active.isNull() || !shot.rect().contains(centre))
            return false;
        const QColor seen = shot.pixelColor(centre);
        const QColor drawn = active.pixelColor(active.width() / 2, active.height() / 2);
        return std::abs(seen.red() - drawn.red()) <= 3 && std::abs(seen.green() - drawn.green()) <= 3 &&
               std::abs(seen.blue() - drawn.blue()) <= 3;
    }

    // Why the group's top corners in the screenshot are not the skin's title-bar corners cut at
    // half alpha, the pixels kept drawn opaque in their own colours and the screen around them;
    // empty when they are, in the active or the inactive look. A soft edge drawn translucent
    // where nothing composites shows dark: against black.
    [[nodiscard]] QString HardCornerFault(const QImage &shot, const QRect &group) const
    {
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 3;
        };
        QStringList faults;
        for (const QString &look : {QString(), QStringLiteral("inactive_")}) {
            QString fault;
            for (const bool left : {true, false}) {
                const QImage corner = LoadPicture(Folder.filePath(QStringLiteral("Skins/Default/") + look +
                                                                  (left ? QStringLiteral("left_top.png")
                                                                        : QStringLiteral("right_top.png"))))
                                          .convertToFormat(QImage::Format_ARGB32);
                const QPoint origin =
                    left ? group.topLeft() : group.topRight() - QPoint(corner.width() - 1, 0);
                // The screen just outside the corner: a manager's wallpaper may not be even.
                const QRgb screen =
                    shot.pixel(left ? group.topLeft() - QPoint(2, 2) : group.topRight() + QPoint(2, -2));
                for (int y = 0; y < std::min(corner.height(), 6) && fault.isEmpty(); ++y) {
                    for (int i = 0; i < std::min(corner.width(), 8) && fault.isEmpty(); ++i) {
                        const int x = left ? i : corner.width() - 1 - i;
                        const QRgb drawn = corner.pixel(x, y);
                        const QRgb want = qAlpha(drawn) >= 128 ? drawn : screen;
                        const QRgb seen = shot.pixel(origin + QPoint(x, y));
                        if (!near(seen, want))
                            fault = QStringLiteral("%1%2 at %3, %4 shows %5, not %6")
                                        .arg(look,
                                             left ? QStringLiteral("left_top") : QStringLiteral("right_top"))
                                        .arg(x)
                                        .arg(y)
                                        .arg(QColor(seen).name(), QColor(want).name());
                    }
                }
            }
            if (fault.isEmpty())
                return {};
            faults << fault;
        }
        return faults.join(QStringLiteral("; "));
    }

    // The four corners of the group in the screenshot, from 3 pixels outside to 12 inside, side
    // by side in one picture.
    [[nodiscard]] static QImage Corners(const QImage &shot, const QRect &group)
    {
        constexpr int Outside = 3, Side = 15;
        QImage corners(Side * 4, Side, QImage::Format_RGB32);
        const QPoint origins[] = {group.topLeft() - QPoint(Outside, Outside),
                                  group.topRight() + QPoint(Outside + 1 - Side, -Outside),
                                  group.bottomLeft() + QPoint(-Outside, Outside + 1 - Side),
                                  group.bottomRight() + QPoint(Outside + 1 - Side, Outside + 1 - Side)};
        for (int n = 0; n < 4; ++n) {
            for (int y = 0; y < Side; ++y) {
                for (int x = 0; x < Side; ++x) {
                    const QPoint at = origins[n] + QPoint(x, y);
                    corners.setPixel(n * Side + x, y, shot.rect().contains(at) ? shot.pixel(at) : 0);
                }
            }
        }
        return corners;
    }

    QString X(const QString &program, const QStringList &arguments) const
    {
        return Server->Run(program, arguments);
    }

    // The program's mapped top-level windows (with a window manager, its client windows).
    [[nodiscard]] QStringList ProgramWindows() const { return Server->Windows(QStringLiteral("orrelin")); }

    // The windows of the program that the window manager lists as its clients.
    [[nodiscard]] int ManagedWindows() const
    {
        const QString list =
            X(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
        static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
        int count = 0;
        for (auto it = id.globalMatch(list); it.hasNext();) {
            const QString window = it.next().captured();
            if (X(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")})
                    .contains(QStringLiteral("\"orrelin\"")))
                ++count;
        }
        return count;
    }

    [[nodiscard]] QStringList Stacking() const { return Server->ClientStacking(); }
    [[nodiscard]] QRect Geometry(const QString &window) const { return Server->Geometry(window); }

    [[nodiscard]] bool Iconic(const QString &window) const
    {
        return X(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")})
            .contains(QStringLiteral("Iconic"));
    }

    // Waits up to timeoutMs for the window to stand at rect, or with slack within that many
    // pixels of its place at rect's size.
    bool WaitForGeometry(const QString &window, const QRect &rect, int timeoutMs = 5000, int slack = 0) const
    {
        return QTest::qWaitFor(
            [&] {
                const QRect at = Geometry(window);
                return at.size() == rect.size() && std::abs(at.x() - rect.x()) <= slack &&
                       std::abs(at.y() - rect.y()) <= slack;
            },
            timeoutMs);
    }

    [[nodiscard]] QRect GroupFor(const QRect &middle) const { return Layout->GroupFor(middle); }
    // The group around the large picture of the folder: nearly as large as the screen.
    [[nodiscard]] QSize LargeGroup() const { return ScreenSize - QSize(40, 40); }
    [[nodiscard]] QSize LargePicture() const
    {
        const QSize frames(Layout->Frames.LeftWidth + Layout->Frames.RightWidth,
                           Layout->Frames.TopHeight + Layout->Frames.BottomHeight);
        return LargeGroup() - frames - QSize(0, ToolbarHeight);
    }
    [[nodiscard]] QPoint ButtonCentre(const QRect &group, int n) const
    {
        return Layout->ButtonCentre(group, n);
    }
    [[nodiscard]] static QPoint TitleSpot(const QRect &group) { return test::SkinLayout::TitleSpot(group); }
    bool Click(QPoint at) const { return Server->Click(at); }

    // Tells when the program has taken a press just made, before the pointer moves: it reads
    // the pointer then. Keys reach it after the press, so once a quarter turn and a turn back
    // have shown, the press has been taken. A window manager gives the group the keyboard for
    // a press on it a little after the press, and keys sent before go elsewhere.
    [[nodiscard]] bool PressTaken(const QString &window) const
    {
        if (HasManager() &&
            !QTest::qWaitFor(
                [&] {
                    return X(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() ==
                           window;
                },
                5000))
            return false;
        const QSize size = Geometry(window).size();
        return Server->Xdotool({QStringLiteral("key"), QStringLiteral("r")}) &&
               QTest::qWaitFor(
                   [&] {
                       const QSize now = Geometry(window).size();
                       return !now.isEmpty() && now != size;
                   },
                   5000) &&
               Server->Xdotool({QStringLiteral("key"), QStringLiteral("shift+r")}) &&
               QTest::qWaitFor([&] { return Geometry(window).size() == size; }, 5000);
    }

    // A drag of the title bar or a border, its first step firstStep pixels long: each step waits
    // for the window to be exactly at(movement so far).
    bool Drag(const QString &window, QPoint from, QPoint delta, const std::function<QRect(QPoint)> &at,
              int firstStep = 1) const
    {
        return Server->Drag(
            from, delta, [&] { return PressTaken(window); },
            [&](QPoint moved) { return Geometry(window) == at(moved); }, 5000, firstStep);
    }

    bool HoverOver(const QString &window, int n) const
    {
        return test::HoverOver(*Server, *Layout, window, n);
    }

    // Why the screenshot does not show the group window at group with its frames and the picture
    // in its panel; empty when it does.
    [[nodiscard]] QString FramesFault(const QImage &shot, const QRect &group) const
    {
        if (QString fault = Layout->FramesFault(shot, group); !fault.isEmpty())
            return fault;
        const QPoint panel =
            Layout->PanelOf(group).topLeft() + QPoint(Layout->PanelOf(group).width() / 2, 10);
        if (shot.rect().contains(panel) && shot.pixel(panel) != PictureColour.rgb())
            return QStringLiteral("no picture at %1, %2").arg(panel.x()).arg(panel.y());
        return {};
    }

    bool WaitForFrames(const QRect &group, int timeoutMs = 5000) const
    {
        // Judged on the screenshot that showed them: a compositor that has just started may
        // repaint the screen between two screenshots.
        const QImage shot = Server->WaitForScreen(
            [&](const QImage &seen) { return FramesFault(seen, group).isEmpty(); }, timeoutMs);
        return !shot.isNull() && FramesFault(shot, group).isEmpty();
    }

    // Makes sure the next click is not taken as the second of a double click with the last,
    // by a middle click on the group's title bar.
    void EndDoubleClick(const QRect &group) const
    {
        ASSERT_TRUE(test::EndDoubleClick(*Server, TitleSpot(group)));
    }

    const QString Manager = WindowManager();
    QTemporaryDir Folder;
    std::unique_ptr<test::XServer> Server;
    QProcess Program;
    QProcess Other;
    std::unique_ptr<test::SkinLayout> Layout;
};

TEST_F(WindowManagerTest, TheGroupIsOneWindowThatBehavesAsOne)
{
    const QRect start(200, 150, 400, 300 + ToolbarHeight);
    test::WriteFile(Folder.filePath(QStringLiteral("orrelin.ini")),
                    QStringLiteral("[Placement]\nX=%1\nY=%2\n").arg(start.x()).arg(start.y()).toUtf8());
    const QString picture = test::WritePicture(Folder.filePath(QStringLiteral("pictures/green.png")),
                                               QSize(400, 300), PictureColour);
    // Stepped to from the first, after it by name.
    test::WritePicture(Folder.filePath(QStringLiteral("pictures/large.png")), LargePicture(), PictureColour);
    Program.setProcessEnvironment(Server->ClientEnvironment());
    Program.setProcessChannelMode(QProcess::ForwardedChannels);
    Program.start(Folder.filePath(QStringLiteral("orrelin")), {picture});
    ASSERT_TRUE(Program.waitForStarted(10000));

    // One window, where the settings put it, with its frames and the picture.
    QRect group = GroupFor(start);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramWindows().size() == 1; }, 20000))
        << "the group never showed";
    const QString window = ProgramWindows().front();
    if (!HasManager()) {
        // A rim drawn against black would not show against black. Not before the program runs:
        // Xvfb starts afresh when its last client leaves.
        ASSERT_TRUE(Server->PaintRoot(qRgb(170, 180, 190)));
    }
    ASSERT_TRUE(WaitForGeometry(window, group)) << "it stands at " << RectText(Geometry(window));
    EXPECT_TRUE(WaitForFrames(group)) << "frames at start";
    if (StartsWithoutCompositor()) {
        // Nothing composites: the soft edges are cut off at half alpha and the rest drawn
        // opaque, with no dark rim. A compositing manager that starts brings them back, and one
        // that stops takes them away again, while the program runs.
        ASSERT_FALSE(Server->CompositorRuns());
        const QImage hard = Server->Screenshot();
        EXPECT_EQ(HardCornerFault(hard, group), QString()) << "without a compositing manager";
        const QImage hardCorners = Corners(hard, group);
        ASSERT_TRUE(Server->StartCompositor());
        const QImage soft = Server->WaitForScreen(
            [&](const QImage &shot) { return Corners(shot, group) != hardCorners; }, 5000);
        EXPECT_NE(Corners(soft, group), hardCorners) << "no soft edges with xcompmgr";
        Server->StopCompositor();
        const QImage hardAgain = Server->WaitForScreen(
            [&](const QImage &shot) { return Corners(shot, group) == hardCorners; }, 5000);
        EXPECT_EQ(Corners(hardAgain, group), hardCorners) << "soft edges after xcompmgr stopped";
        ASSERT_TRUE(Server->StartCompositor());
        EXPECT_TRUE(WaitForFrames(group)) << "frames once composited";
    }
    if (HasManager()) {
        EXPECT_EQ(ManagedWindows(), 1) << "one client of the window manager";
        EXPECT_EQ(X(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed(), window)
            << "active at start";
    }

    // Full screen and back: the picture alone covers the screen on the skin's colour, then the
    // group stands where it stood, framed.
    const QPoint inPicture = group.center();
    X(QStringLiteral("xdotool"),
      {QStringLiteral("mousemove"), QString::number(inPicture.x()), QString::number(inPicture.y()),
       QStringLiteral("key"), QStringLiteral("F11")});
    EXPECT_TRUE(WaitForGeometry(window, QRect(QPoint(0, 0), ScreenSize)))
        << "full screen at " << RectText(Geometry(window));
    const QImage covered = Server->WaitForScreen(
        [&](const QImage &shot) {
            return shot.pixel(5, 5) == Layout->PanelColour.rgb() &&
                   shot.pixel(ScreenSize.width() / 2, ScreenSize.height() / 2) == PictureColour.rgb();
        },
        5000);
    EXPECT_FALSE(covered.isNull()) << "the screen is not the picture on the skin's colour";
    X(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(WaitForGeometry(window, group)) << "back at " << RectText(Geometry(window));
    EXPECT_TRUE(WaitForFrames(group)) << "frames after full screen";

    // Another application active: the frames stay, in the inactive look.
    Other.setProcessEnvironment(Server->ClientEnvironment());
    Other.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("300x120+700+600"),
                                             QStringLiteral("another application")});
    ASSERT_TRUE(Other.waitForStarted(5000));
    QString other;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            other = X(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--class"), QStringLiteral("xmessage")})
                        .section(u'\n', 0, 0);
            return !other.isEmpty();
        },
        10000));
    if (HasManager()) {
        X(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), other});
        EXPECT_TRUE(WaitForFrames(group)) << "frames while another application is active";
    }

    // A title-bar drag lands exactly where the pointer leaves it, whether it starts with a
    // twitch or a jump: a window manager that takes the drag over counts from the press.
    // The second drag starts with the group active, and it looks active at every step: a
    // window manager that takes the keyboard for the move leaves the look alone.
    // Away from the other application's window, which some managers snap to.
    const struct {
        int FirstStep;
        QPoint Delta;
    } drags[] = {{1, QPoint(163, -61)}, {20, QPoint(-100, 40)}};
    for (const auto &drag : drags) {
        const QRect beforeDrag = group;
        const bool watchLook = &drag != drags;
        int inactiveSteps = 0;
        EXPECT_TRUE(Server->Drag(
            TitleSpot(group), drag.Delta, [&] { return PressTaken(window); },
            [&](QPoint moved) {
                const QRect want = beforeDrag.translated(moved);
                if (Geometry(window) != want)
                    return false;
                // A compositing manager shows the window at its new place a little after the
                // server has it there; a look held for the move would stay until the release.
                if (watchLook &&
                    !LooksActive(Server->WaitForScreen(
                                     [&](const QImage &shot) { return LooksActive(shot, want); }, 2000),
                                 want))
                    ++inactiveSteps;
                return true;
            },
            5000, drag.FirstStep))
            << "the window did not follow the drag with a first step of " << drag.FirstStep
            << "; it stands at " << RectText(Geometry(window));
        EXPECT_EQ(inactiveSteps, 0) << "steps of the drag in the inactive look";
        group.translate(drag.Delta);
        EXPECT_TRUE(WaitForGeometry(window, group)) << "dragged to " << RectText(Geometry(window));
        group = Geometry(window);
        EndDoubleClick(group);
    }
    EXPECT_TRUE(WaitForFrames(group)) << "frames after the drags";

    if (HasManager()) {
        // The manager's maximise is declined: the group's size is the picture's and the skin's
        // (full screen is the program's own). Asked to maximise, and then to stop, the window
        // stays where it stands at its size.
        for (const bool maximised : {true, false}) {
            ASSERT_TRUE(Server->AskMaximise(window, maximised));
            // The manager handles its messages in order: once it has activated the window, it
            // has handled the maximise, and what follows is the program's answer.
            X(QStringLiteral("xdotool"),
              {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return Geometry(window) == group &&
                           !X(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")})
                                .contains(QStringLiteral("MAXIMIZED"));
                },
                5000))
                << (maximised ? "maximised" : "unmaximised") << " to " << RectText(Geometry(window));
        }
        EXPECT_TRUE(WaitForFrames(group)) << "frames after the manager's maximise";
    }

    // A flick: pressed, moved and released at once, before a window manager can take the pointer.
    // Wherever the window ends, the move is over: the pointer moved afterwards leaves it there.
    // Not under xfwm4: after such a flick it takes the next drags and clicks itself, whether or
    // not it was told the move is off, and the checks below would only measure that.
    if (Manager != u"xfwm4") {
        EndDoubleClick(group);
        const QPoint flick = TitleSpot(group);
        ASSERT_FALSE(X(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QString::number(flick.x()), QString::number(flick.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                        QString::number(flick.x() + 1), QString::number(flick.y() + 1),
                        QStringLiteral("mousemove"), QString::number(flick.x() + 60),
                        QString::number(flick.y() + 40), QStringLiteral("mouseup"), QStringLiteral("1")})
                         .isNull());
        // The pointer goes far from the flick, onto a caption button, and then onto another: each
        // time the button lights up under it, so the program sees the pointer (no move holds it)
        // and has handled the flick, and the window stays where the flick left it.
        EXPECT_TRUE(HoverOver(window, 3)) << "the pointer is held after the flick";
        const QRect flicked = Geometry(window);
        EXPECT_TRUE(HoverOver(window, 4)) << "the pointer is held after the flick";
        EXPECT_EQ(Geometry(window), flicked) << "the window follows the pointer with the button up";
        group = Geometry(window);
    }
    // A border resize: the right border pulled 40 pixels, the left edge kept.
    const QPoint rightBorder(group.right() - Layout->Frames.RightWidth / 2, group.center().y());
    const QRect beforeResize = group;
    EXPECT_TRUE(Drag(window, rightBorder, QPoint(40, 0),
                     [&](QPoint moved) { return beforeResize.adjusted(0, 0, moved.x(), 0); }))
        << "the border did not follow the drag; the window stands at " << RectText(Geometry(window));
    group.setWidth(group.width() + 40);
    EXPECT_TRUE(WaitForGeometry(window, group)) << "resized to " << RectText(Geometry(window));

    if (HasManager()) {
        // Minimised by its button and by the window manager; each time restored whole.
        EndDoubleClick(group);
        ASSERT_TRUE(Click(ButtonCentre(group, 2)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Iconic(window); }, 5000)) << "the button did not minimise";
        X(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), window});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Iconic(window); }, 5000));
        EXPECT_TRUE(WaitForGeometry(window, group));
        EXPECT_TRUE(WaitForFrames(group)) << "frames after restoring";

        X(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window});
        EXPECT_TRUE(QTest::qWaitFor([&] { return Iconic(window); }, 5000)) << "the manager did not minimise";
        X(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), window});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Iconic(window); }, 5000));
        EXPECT_TRUE(WaitForFrames(group)) << "frames after the manager restored";
    }

    // Rolled up and down (after the minimising and restoring above): the window resizes.
    EndDoubleClick(group);
    ASSERT_TRUE(Click(ButtonCentre(group, 4)));
    const QRect rolled(group.x(), group.y(), group.width(), Layout->Frames.TopRolledUpHeight);
    EXPECT_TRUE(WaitForGeometry(window, rolled)) << "rolled up to " << RectText(Geometry(window));
    EndDoubleClick(rolled);
    ASSERT_TRUE(Click(ButtonCentre(group, 4)));
    EXPECT_TRUE(WaitForGeometry(window, group)) << "rolled down to " << RectText(Geometry(window));
    EXPECT_TRUE(WaitForFrames(group)) << "frames after rolling down";

    if (HasManager()) {
        // Stacking: the other application over the group, then a click on the title bar, and
        // again on the picture, brings the whole group above it.
        X(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), other,
                                      QString::number(group.x() + 120), QString::number(group.y() - 20)});
        const auto groupOnTop = [&] {
            const QStringList order = Stacking();
            return order.indexOf(window) > order.indexOf(other);
        };
        // Not under fluxbox: with its default settings a click in the group focuses it and
        // leaves the stacking as it was.
        for (const QPoint at : {TitleSpot(group), group.topLeft() + QPoint(40, Layout->Frames.TopHeight +
                                                                                   ToolbarHeight + 200)}) {
            if (Manager == u"fluxbox")
                break;
            X(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), other});
            EXPECT_TRUE(QTest::qWaitFor([&] { return !groupOnTop(); }, 5000));
            // No click in between to end a double click: it would raise the group itself. None
            // is needed: each click is far from the last, and a move that far ends one.
            ASSERT_TRUE(Click(at));
            EXPECT_TRUE(QTest::qWaitFor(groupOnTop, 5000))
                << "not raised by a click at " << at.x() << ", " << at.y();
        }
        EXPECT_TRUE(WaitForFrames(group)) << "frames after raising";

        // Another workspace: the window goes there whole and shows there.
        X(QStringLiteral("xdotool"), {QStringLiteral("set_num_desktops"), QStringLiteral("2")});
        X(QStringLiteral("xdotool"), {QStringLiteral("set_desktop_for_window"), window, QStringLiteral("1")});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return X(QStringLiteral("xprop"),
                         {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_DESKTOP")})
                    .trimmed()
                    .endsWith(QStringLiteral("= 1"));
            },
            5000));
        X(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("1")});
        EXPECT_TRUE(WaitForFrames(group)) << "frames on the other workspace";
        EXPECT_EQ(ManagedWindows(), 1);
    }

    // A picture nearly as large as the screen: its group stands against the screen's edges,
    // where a manager would refuse the program's own placements, and a drag past them still
    // lands exactly where the pointer leaves it. Then back to the small picture.
    {
        const QSize bigGroup = LargeGroup();
        const auto steppedTo = [&](const char *key, auto sized) {
            EndDoubleClick(group);
            X(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
            return QTest::qWaitFor([&] { return sized(Geometry(window).size()); }, 10000);
        };
        ASSERT_TRUE(steppedTo("Right", [&](QSize size) { return size == bigGroup; }))
            << "the large picture stands at " << RectText(Geometry(window));
        group = Geometry(window);
        EXPECT_TRUE(WaitForFrames(group)) << "frames around the large picture";
        EndDoubleClick(group);
        // Far enough past the edges for every manager's edge resistance to have let go.
        const QPoint past(ScreenSize.width() - group.right() + 80, ScreenSize.height() - group.bottom() + 80);
        // Where the turn and the turn back that tell the press was taken leave the group.
        QRect beforeDrag;
        EXPECT_TRUE(Server->Drag(
            TitleSpot(group), past,
            [&] {
                const bool taken = PressTaken(window);
                beforeDrag = Geometry(window);
                return taken;
            },
            [&](QPoint) { return Geometry(window).size() == beforeDrag.size(); }, 5000, 20));
        EXPECT_TRUE(WaitForGeometry(window, beforeDrag.translated(past)))
            << "the large window did not follow the drag; it stands at " << RectText(Geometry(window));
        group = Geometry(window);
        // The group fits the small picture again, whatever its width was before.
        ASSERT_TRUE(steppedTo("Left", [&](QSize size) { return size.width() < bigGroup.width() / 2; }))
            << "the small picture stands at " << RectText(Geometry(window));
        group = Geometry(window);
        EXPECT_TRUE(WaitForFrames(group)) << "frames back around the small picture";
    }

    // Dragged against the bottom edge: wherever the window manager lets the window stand, it
    // stands whole, the frames around the picture.
    EndDoubleClick(group);
    const int down = ScreenSize.height() - group.bottom() + 60;
    // Each step goes down as far as the pointer; under a window manager it may stop at the
    // screen's edge.
    // ... or at the bottom of its work area, above a panel of its own.
    const QStringList workArea =
        X(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
            .section(u'=', 1)
            .split(u',', Qt::SkipEmptyParts);
    const int bottom = HasManager() && workArea.size() >= 4
                           ? workArea[1].trimmed().toInt() + workArea[3].trimmed().toInt()
                           : ScreenSize.height();
    const int room = bottom - 1 - group.bottom();
    const QRect beforeEdge = group;
    EXPECT_TRUE(Server->Drag(
        TitleSpot(group), QPoint(0, down), [&] { return PressTaken(window); },
        [&](QPoint moved) {
            const QRect now = Geometry(window);
            if (!HasManager())
                return now == beforeEdge.translated(moved);
            return now.size() == beforeEdge.size() &&
                   now.y() >= beforeEdge.y() + std::min(moved.y(), room) - 1;
        }))
        << "the window did not follow the drag; it stands at " << RectText(Geometry(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Geometry(window).y() > group.y() + down / 2; }, 5000));
    const QRect atEdge = Geometry(window);
    EXPECT_EQ(atEdge.size(), group.size()) << "the window keeps its size at the edge";
    EXPECT_TRUE(WaitForFrames(atEdge)) << "frames at the bottom edge";
    if (!HasManager()) {
        EXPECT_EQ(atEdge, group.translated(0, down)) << "with no window manager, exactly where dragged";
    }

    // Ending in order stores the middle window's place wherever the window ended.
    ::kill(pid_t(Program.processId()), SIGTERM);
    ASSERT_TRUE(Program.waitForFinished(15000));
    const IniFile settings(Folder.filePath(QStringLiteral("orrelin.ini")));
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("X"), -1),
              atEdge.x() + Layout->Frames.LeftWidth);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Y"), -1),
              atEdge.y() + Layout->Frames.TopHeight);
}

} // namespace
} // namespace orrelin
