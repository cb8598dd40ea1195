// SPDX-License-Identifier: MIT
// The group under a real window manager, named by ORRELIN_E2E_WM (openbox, xfwm4, metacity,
// kwin, or none): one managed window that moves, resizes, minimises, stacks and changes
// workspace as a whole. Every check reads X properties or a screenshot.
#include "TestSupport.h"
#include "XServer.h"
#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/IniFile.h"
#include "skin/SkinDescription.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace orrelin {
namespace {

constexpr QSize ScreenSize(1280, 1024);
constexpr QColor PictureColour(30, 160, 90);
constexpr int ToolbarHeight = 53;

std::string RectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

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
        const QString binaries[][2] = {{QStringLiteral("openbox"), QStringLiteral("openbox")},
                                       {QStringLiteral("xfwm4"), QStringLiteral("xfwm4")},
                                       {QStringLiteral("metacity"), QStringLiteral("metacity")},
                                       {QStringLiteral("kwin"), QStringLiteral("kwin_x11")}};
        for (const auto &[name, binary] : binaries) {
            if (Manager == name && QStandardPaths::findExecutable(binary).isEmpty())
                GTEST_SKIP() << binary.toStdString() << " is not installed (scripts/deps installs it)";
        }
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(test::InstallProgram(Folder.path()));
        Server = std::make_unique<test::XServer>(ScreenSize.width(), ScreenSize.height(), Manager);
        ASSERT_TRUE(Server->IsRunning()) << "Xvfb could not be started";
        if (HasManager()) {
            ASSERT_TRUE(Server->WindowManagerReady()) << Manager.toStdString() << " did not start";
        }

        const QString skin = Folder.filePath(QStringLiteral("Skins/Default/"));
        const IniFile values(skin + QStringLiteral("values.ini"));
        const MiddleSkinValues middle = ReadMiddleSkinValues(values);
        Frames = middle.Frames;
        SkinColour = QColor(middle.BackgroundColor[0] & 0xFF, middle.BackgroundColor[1] & 0xFF,
                            middle.BackgroundColor[2] & 0xFF);
        Buttons = ReadTitleBarSkin(values);
        ButtonPicture = LoadPicture(skin + QStringLiteral("active_min.png"));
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

    QString X(const QString &program, const QStringList &arguments) const
    {
        return Server->Run(program, arguments);
    }

    // The program's mapped top-level windows (with a window manager, its client windows).
    [[nodiscard]] QStringList ProgramWindows() const
    {
        return X(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--class"), QStringLiteral("orrelin")})
            .split(u'\n', Qt::SkipEmptyParts);
    }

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

    // The client windows from bottom to top, in decimal as xdotool names them.
    [[nodiscard]] QStringList Stacking() const
    {
        const QString list = X(QStringLiteral("xprop"),
                               {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
        QStringList ids;
        for (auto it = id.globalMatch(list); it.hasNext();)
            ids << QString::number(it.next().captured().toULongLong(nullptr, 16));
        return ids;
    }

    [[nodiscard]] QRect Geometry(const QString &window) const
    {
        const QString info = X(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        const auto number = [&](const char *label) {
            const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(R"(:\s+(-?\d+))"));
            return re.match(info).captured(1).toInt();
        };
        return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                number("Height")};
    }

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

    // The group window for a middle rectangle in the active, unrolled look.
    [[nodiscard]] QRect GroupFor(const QRect &middle) const
    {
        return middle.adjusted(-Frames.LeftWidth, -Frames.TopHeight, Frames.RightWidth, Frames.BottomHeight);
    }

    // The middle of caption button n (1 close, 2 minimise, 3 maximise, 4 roll) of a group window.
    [[nodiscard]] QPoint ButtonCentre(const QRect &group, int n) const
    {
        const ButtonPlacement &p = Buttons.ButtonPlacements[std::size_t(n - 1)][Look::Active];
        return group.topLeft() + ButtonOriginFor(p, group.width()) +
               QPoint(ButtonPicture.width() / 2, ButtonPicture.height() / 2);
    }

    // A spot of the title bar with no button on it.
    [[nodiscard]] static QPoint TitleSpot(const QRect &group) { return group.topLeft() + QPoint(40, 12); }

    bool Click(QPoint at) const
    {
        return !X(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                   QStringLiteral("click"), QStringLiteral("1")})
                    .isNull();
    }

    // Presses at from, moves by delta in steps of at most 10 pixels with a pause after each, and
    // releases. The first step is a single pixel, as a hand starts a drag: a window manager that
    // takes the drag over counts from where the pointer stood when it was asked, one step late.
    bool Drag(QPoint from, QPoint delta) const
    {
        const QPoint nudge = from + QPoint(delta.x() > 0   ? 1
                                           : delta.x() < 0 ? -1
                                                           : 0,
                                           delta.y() > 0   ? 1
                                           : delta.y() < 0 ? -1
                                                           : 0);
        QStringList args{QStringLiteral("mousemove"), QString::number(from.x()),   QString::number(from.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1"),         QStringLiteral("sleep"),
                         QStringLiteral("0.2"),       QStringLiteral("mousemove"), QString::number(nudge.x()),
                         QString::number(nudge.y()),  QStringLiteral("sleep"),     QStringLiteral("0.05")};
        const int steps = std::max(1, (std::max(std::abs(delta.x()), std::abs(delta.y())) + 9) / 10);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + delta * i / steps;
            args << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
                 << QStringLiteral("sleep") << QStringLiteral("0.05");
        }
        args << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
             << QStringLiteral("1");
        return !X(QStringLiteral("xdotool"), args).isNull();
    }

    // Why the screenshot does not show the group window at group with its frames and the picture
    // in its panel; empty when it does.
    [[nodiscard]] QString FramesFault(const QImage &shot, const QRect &group) const
    {
        const QRgb background = shot.pixel(5, ScreenSize.height() - 5);
        const QRect middle =
            group.adjusted(Frames.LeftWidth, Frames.TopHeight, -Frames.RightWidth, -Frames.BottomHeight);
        const std::pair<const char *, QPoint> frames[] = {
            {"title bar", TitleSpot(group)},
            {"left border", QPoint(group.left() + Frames.LeftWidth / 2, middle.center().y())},
            {"right border", QPoint(group.right() - Frames.RightWidth / 2, middle.center().y())},
            {"bottom border", QPoint(middle.center().x(), group.bottom() - Frames.BottomHeight / 2)}};
        const QRect screen(QPoint(0, 0), ScreenSize);
        for (const auto &[name, at] : frames) {
            if (screen.contains(at) && shot.pixel(at) == background)
                return QStringLiteral("no %1 at %2, %3")
                    .arg(QString::fromLatin1(name))
                    .arg(at.x())
                    .arg(at.y());
        }
        const QPoint panel(middle.center().x(), middle.top() + ToolbarHeight + 10);
        if (screen.contains(panel) && shot.pixel(panel) != PictureColour.rgb())
            return QStringLiteral("no picture at %1, %2").arg(panel.x()).arg(panel.y());
        return {};
    }

    bool WaitForFrames(const QRect &group, int timeoutMs = 5000) const
    {
        return !Server
                    ->WaitForScreen([&](const QImage &shot) { return FramesFault(shot, group).isEmpty(); },
                                    timeoutMs)
                    .isNull() &&
               FramesFault(Server->Screenshot(), group).isEmpty();
    }

    // Waits until two clicks on one spot can no longer make a double click.
    static void PauseForDoubleClick()
    {
        QTest::qWait(2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }

    const QString Manager = WindowManager();
    QTemporaryDir Folder;
    std::unique_ptr<test::XServer> Server;
    QProcess Program;
    QProcess Other;
    FrameMetrics Frames;
    QColor SkinColour;
    TitleBarSkin Buttons;
    QImage ButtonPicture;
};

TEST_F(WindowManagerTest, TheGroupIsOneWindowThatBehavesAsOne)
{
    const QRect start(200, 150, 400, 300 + ToolbarHeight);
    test::WriteFile(Folder.filePath(QStringLiteral("orrelin.ini")),
                    QStringLiteral("[Placement]\nX=%1\nY=%2\n").arg(start.x()).arg(start.y()).toUtf8());
    const QString picture = test::WritePicture(Folder.filePath(QStringLiteral("pictures/green.png")),
                                               QSize(400, 300), PictureColour);
    Program.setProcessEnvironment(Server->ClientEnvironment());
    Program.setProcessChannelMode(QProcess::ForwardedChannels);
    Program.start(Folder.filePath(QStringLiteral("orrelin")), {picture});
    ASSERT_TRUE(Program.waitForStarted(10000));

    // One window, where the settings put it, with its frames and the picture.
    QRect group = GroupFor(start);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramWindows().size() == 1; }, 20000))
        << "the group never showed";
    const QString window = ProgramWindows().front();
    ASSERT_TRUE(WaitForGeometry(window, group)) << "it stands at " << RectText(Geometry(window));
    EXPECT_TRUE(WaitForFrames(group)) << "frames at start";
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
            return shot.pixel(5, 5) == SkinColour.rgb() &&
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

    // A title-bar drag lands where the pointer leaves it: exactly with no window manager, else
    // within the pixel of the drag's first step.
    ASSERT_TRUE(Drag(TitleSpot(group), QPoint(63, 41)));
    group.translate(63, 41);
    EXPECT_TRUE(WaitForGeometry(window, group, 5000, HasManager() ? 1 : 0))
        << "dragged to " << RectText(Geometry(window));
    group = Geometry(window);
    EXPECT_TRUE(WaitForFrames(group)) << "frames after the drag";

    // A flick: pressed, moved and released at once, before a window manager can take the pointer.
    // Wherever the window ends, the move is over: the pointer moved afterwards leaves it there.
    // Not under xfwm4: after such a flick it takes the next drags and clicks itself, whether or
    // not it was told the move is off, and the checks below would only measure that.
    if (Manager != u"xfwm4") {
        PauseForDoubleClick();
        const QPoint flick = TitleSpot(group);
        ASSERT_FALSE(X(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QString::number(flick.x()), QString::number(flick.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                        QString::number(flick.x() + 1), QString::number(flick.y() + 1),
                        QStringLiteral("mousemove"), QString::number(flick.x() + 60),
                        QString::number(flick.y() + 40), QStringLiteral("mouseup"), QStringLiteral("1")})
                         .isNull());
        QTest::qWait(500);
        const QRect flicked = Geometry(window);
        ASSERT_FALSE(
            X(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(flick.x() + 200),
                                          QString::number(flick.y() + 150)})
                .isNull());
        QTest::qWait(500);
        EXPECT_EQ(Geometry(window), flicked) << "the window follows the pointer with the button up";
        group = Geometry(window);
        PauseForDoubleClick();
    }

    // A border resize: the right border pulled 40 pixels, the left edge kept.
    const QPoint rightBorder(group.right() - Frames.RightWidth / 2, group.center().y());
    ASSERT_TRUE(Drag(rightBorder, QPoint(40, 0)));
    group.setWidth(group.width() + 40);
    EXPECT_TRUE(WaitForGeometry(window, group)) << "resized to " << RectText(Geometry(window));

    if (HasManager()) {
        // Minimised by its button and by the window manager; each time restored whole.
        PauseForDoubleClick();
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
    PauseForDoubleClick();
    ASSERT_TRUE(Click(ButtonCentre(group, 4)));
    const QRect rolled(group.x(), group.y(), group.width(), Frames.TopRolledUpHeight);
    EXPECT_TRUE(WaitForGeometry(window, rolled)) << "rolled up to " << RectText(Geometry(window));
    PauseForDoubleClick();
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
        for (const QPoint at :
             {TitleSpot(group), group.topLeft() + QPoint(40, Frames.TopHeight + ToolbarHeight + 200)}) {
            X(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), other});
            EXPECT_TRUE(QTest::qWaitFor([&] { return !groupOnTop(); }, 5000));
            PauseForDoubleClick();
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

    // Dragged against the bottom edge: wherever the window manager lets the window stand, it
    // stands whole, the frames around the picture.
    PauseForDoubleClick();
    const int down = ScreenSize.height() - group.bottom() + 60;
    ASSERT_TRUE(Drag(TitleSpot(group), QPoint(0, down)));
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
              atEdge.x() + Frames.LeftWidth);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Y"), -1),
              atEdge.y() + Frames.TopHeight);
}

} // namespace
} // namespace orrelin
