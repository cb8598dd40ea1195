// SPDX-License-Identifier: MIT
// A day of use, end to end: the real binary under openbox with a compositing manager, driven by
// keys and the mouse through a folder of mixed, broken and disguised pictures. After every
// action the screen must show the whole window with a picture or a message in its panel.
// ORRELIN_E2E_SHOTS=FOLDER keeps the screenshot of every action there.
#include "../picture/PictureFixtures.h"
#include "TestSupport.h"
#include "XServer.h"
#include "platform/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

namespace orrelin {
namespace {

constexpr QSize ScreenSize(1280, 1024);
constexpr QPoint Placement(120, 90); // the middle window's place at the first start

// A picture of the folder: its colour outside and the colour of its middle half.
struct FolderPicture {
    QSize Shown; // the panel's size in the window, upright and fitted to the screen
    std::vector<QColor> Colours;
};

// What the screen should show after an action.
struct Want {
    enum class Kind { Window, FullScreen, RolledUp };
    Kind Shape = Kind::Window;
    QString File;               // the picture the title names; empty: whatever the title names
    bool MessageOnly = false;   // no picture, a message: nothing could be opened
    std::optional<QSize> Panel; // the panel's size, when the action decides it
    bool Zoomed = false;        // one colour of the picture fills the panel
    std::optional<QRect> Group; // the window's rectangle, when the action keeps it
    bool Whole = false;         // the whole picture shows: each of its colours has its share
    bool Message = false;       // a message shows, over the picture or alone
};

// A picture with outer colour a and its middle half in colour b.
QImage Framed(QSize size, QColor a, QColor b)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(a);
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(size.width() / 4, size.height() / 4), size / 2), b);
    return picture;
}

bool Near(QRgb seen, const QColor &colour, int tolerance)
{
    return std::abs(qRed(seen) - colour.red()) <= tolerance &&
           std::abs(qGreen(seen) - colour.green()) <= tolerance &&
           std::abs(qBlue(seen) - colour.blue()) <= tolerance;
}

class DayOfUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "openbox", "xcompmgr", "xdotool", "xwininfo", "xprop", "import",
                                 "convert", "xmessage"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/deps installs it)";
        }
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(test::InstallProgram(Folder.path()));
        Server = std::make_unique<test::XServer>(ScreenSize.width(), ScreenSize.height(),
                                                 QStringLiteral("openbox"));
        ASSERT_TRUE(Server->IsRunning()) << "Xvfb could not be started";
        ASSERT_TRUE(Server->WindowManagerReady()) << "openbox did not start";
        Layout = std::make_unique<test::SkinLayout>(Folder.path());
        test::WriteFile(
            Folder.filePath(QStringLiteral("orrelin.ini")),
            QStringLiteral("[Placement]\nX=%1\nY=%2\n").arg(Placement.x()).arg(Placement.y()).toUtf8());
        MakeFolder();
    }

    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    [[nodiscard]] QString PicturePath(const QString &name) const
    {
        return Folder.filePath(QStringLiteral("pictures/") + name);
    }

    // Good pictures of five kinds and many sizes, an animated GIF, a portrait stored sideways
    // with its EXIF orientation, a PNG whose pixel data is overwritten and a text file named
    // .png; all a minute old, so that pictures decoded ahead are trusted.
    void MakeFolder()
    {
        const auto add = [&](const char *name, QSize shown, std::vector<QColor> colours) {
            Pictures[QString::fromLatin1(name)] = FolderPicture{shown, std::move(colours)};
        };
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("pictures")));
        const QColor red(200, 60, 50), yellow(235, 190, 50), green(60, 150, 70), navy(40, 70, 150),
            blue(50, 90, 210), orange(240, 140, 30), purple(150, 60, 170), teal(40, 160, 160),
            pink(220, 120, 170), olive(110, 110, 30), sand(200, 140, 60), plum(120, 50, 90);

        ASSERT_TRUE(Framed({360, 240}, red, yellow).save(PicturePath(QStringLiteral("01-harbour.png"))));
        add("01-harbour.png", {360, 240}, {red, yellow});

        // The header and its size read well; the pixel data is overwritten, so a decode fails
        // only once it has begun.
        QByteArray broken = test::Encoded(Framed({320, 200}, red, navy), "png");
        const qsizetype idat = broken.indexOf("IDAT");
        ASSERT_GT(idat, 0);
        const auto length = qsizetype(qFromBigEndian<quint32>(broken.constData() + idat - 4));
        broken.replace(idat + 4, length, QByteArray(length, char(0x5A)));
        test::WriteFile(PicturePath(QStringLiteral("02-broken.png")), broken);

        ASSERT_TRUE(
            Framed({1000, 700}, green, navy).save(PicturePath(QStringLiteral("03-meadow.jpg")), "JPEG", 92));
        add("03-meadow.jpg", {1000, 700}, {green, navy});

        test::WriteFile(PicturePath(QStringLiteral("04-notes.png")), "Shopping: bread, milk, film.\n");

        // Two frames, the colours changing places.
        const QString first = Folder.filePath(QStringLiteral("frame1.png"));
        const QString second = Folder.filePath(QStringLiteral("frame2.png"));
        ASSERT_TRUE(Framed({240, 180}, blue, orange).save(first));
        ASSERT_TRUE(Framed({240, 180}, orange, blue).save(second));
        ASSERT_FALSE(
            Server
                ->Run(QStringLiteral("convert"),
                      {QStringLiteral("-delay"), QStringLiteral("30"), first, second, QStringLiteral("-loop"),
                       QStringLiteral("0"), PicturePath(QStringLiteral("05-beacon.gif"))})
                .isNull());
        add("05-beacon.gif", {240, 180}, {blue, orange});

        // Upright 300 x 450; stored as the camera held it, 450 x 300, turned by its orientation.
        test::WriteFile(PicturePath(QStringLiteral("06-portrait.jpg")),
                        test::JpegWithOrientation(test::StoredFor(Framed({300, 450}, purple, teal), 6), 6));
        add("06-portrait.jpg", {300, 450}, {purple, teal});

        const QString tiny = Folder.filePath(QStringLiteral("tiny.png"));
        ASSERT_TRUE(Framed({96, 64}, pink, olive).save(tiny));
        ASSERT_FALSE(
            Server->Run(QStringLiteral("convert"), {tiny, PicturePath(QStringLiteral("07-tiny.gif"))})
                .isNull());
        add("07-tiny.gif", {96, 64}, {pink, olive});

        // Wider than the screen: halved.
        ASSERT_TRUE(Framed({1600, 500}, sand, plum).save(PicturePath(QStringLiteral("08-wide.bmp"))));
        add("08-wide.bmp", {800, 250}, {sand, plum});

        const QDateTime minuteAgo = QDateTime::currentDateTime().addSecs(-60);
        for (const QFileInfo &file : QDir(PicturePath({})).entryInfoList(QDir::Files)) {
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(minuteAgo, QFileDevice::FileModificationTime));
            ASSERT_TRUE(f.setFileTime(minuteAgo, QFileDevice::FileAccessTime));
        }
    }

    void Start(const QString &name)
    {
        QProcessEnvironment environment = Server->ClientEnvironment();
        // The trash, the desktop's settings and caches inside the test's folder.
        environment.insert(QStringLiteral("HOME"), Folder.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), Folder.filePath(QStringLiteral("cache")));
        for (const char *folder : {"home", "data", "config", "cache"})
            QDir(Folder.path()).mkpath(QString::fromLatin1(folder));
        Program.setProcessEnvironment(environment);
        Program.setProcessChannelMode(QProcess::ForwardedChannels);
        Program.start(Folder.filePath(QStringLiteral("orrelin")), {PicturePath(name)});
        ASSERT_TRUE(Program.waitForStarted(10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Server->Windows(QStringLiteral("orrelin")).size() == 1; }, 20000))
            << "the window never showed";
        Window = Server->Windows(QStringLiteral("orrelin")).front();
    }

    // What the screen shows now.
    struct Seen {
        QRect Group;
        QString Title;
        QImage Shot;
    };

    [[nodiscard]] Seen Look() const
    {
        return {Server->Geometry(Window), Server->WindowName(Window), Server->Screenshot()};
    }

    // Why what is seen is not what is wanted; empty when it is.
    [[nodiscard]] QString Fault(const Seen &seen, const Want &want) const
    {
        if (seen.Shot.isNull() || seen.Group.isNull())
            return QStringLiteral("the window is gone");
        const QString at = QString::fromStdString(test::RectText(seen.Group));
        if (want.Group && seen.Group != *want.Group)
            return QStringLiteral("the window stands at %1, not at %2")
                .arg(at, QString::fromStdString(test::RectText(*want.Group)));
        const FrameMetrics &frames = Layout->Frames;
        QRect panel;
        switch (want.Shape) {
        case Want::Kind::RolledUp:
            if (seen.Group.height() != frames.TopRolledUpHeight || seen.Group.width() < 100)
                return QStringLiteral("rolled up, the window is %1").arg(at);
            return Layout->FramesFault(seen.Shot, seen.Group, true);
        case Want::Kind::FullScreen: {
            if (seen.Group != QRect(QPoint(0, 0), ScreenSize))
                return QStringLiteral("in full screen, the window is %1").arg(at);
            const QSize shown = want.Panel.value_or(QSize());
            panel = QRect(
                QPoint((ScreenSize.width() - shown.width()) / 2, (ScreenSize.height() - shown.height()) / 2),
                shown);
            if (!Near(seen.Shot.pixel(3, 3), Layout->PanelColour, 0))
                return QStringLiteral("in full screen, the screen's corner is not the skin's colour");
            break;
        }
        case Want::Kind::Window:
            // The smallest picture of the folder is 96 x 64: a panel narrower or lower than a
            // fraction of that is a window collapsed to a strip.
            if (seen.Group.width() < frames.LeftWidth + frames.RightWidth + 16 ||
                seen.Group.height() <
                    frames.TopHeight + frames.BottomHeight + test::SkinLayout::ToolbarHeight + 16)
                return QStringLiteral("the window has collapsed to %1").arg(at);
            if (const QString fault = Layout->FramesFault(seen.Shot, seen.Group); !fault.isEmpty())
                return fault;
            panel = Layout->PanelOf(seen.Group);
            if (want.Panel && panel.size() != *want.Panel)
                return QStringLiteral("the panel is %1 x %2, not %3 x %4")
                    .arg(panel.width())
                    .arg(panel.height())
                    .arg(want.Panel->width())
                    .arg(want.Panel->height());
            break;
        }

        // The title names the file shown: its colours are what the panel must show.
        const QString shownFile = seen.Title.section(QStringLiteral(" \u2014 "), 0, 0);
        if (!want.File.isEmpty() && shownFile != want.File)
            return QStringLiteral("the title is \"%1\", not that of %2").arg(seen.Title, want.File);
        const auto picture = Pictures.find(shownFile);
        if (!want.MessageOnly && picture == Pictures.end())
            return QStringLiteral("the title \"%1\" names no picture of the folder").arg(seen.Title);

        // Count, on a grid over the panel, the pixels of each of the picture's colours, of the
        // skin's colour, and of the white of a message's text.
        panel &= seen.Shot.rect();
        std::vector<int> counts(want.MessageOnly ? 0 : picture->second.Colours.size());
        int samples = 0, skin = 0, text = 0;
        for (int y = panel.top(); y <= panel.bottom(); y += 2) {
            for (int x = panel.left(); x <= panel.right(); x += 2) {
                const QRgb pixel = seen.Shot.pixel(x, y);
                ++samples;
                skin += Near(pixel, Layout->PanelColour, 2) ? 1 : 0;
                text += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200 ? 1 : 0;
                for (std::size_t i = 0; i < counts.size(); ++i)
                    counts[i] += Near(pixel, picture->second.Colours[i], 24) ? 1 : 0;
            }
        }
        int matching = 0, most = 0;
        for (const int count : counts) {
            matching += count;
            most = std::max(most, count);
        }
        const bool message = text >= 12;
        const bool pictureShown = samples > 0 && matching * 10 >= samples * 6;
        const auto percent = [&](int n) { return samples == 0 ? 0 : n * 100 / samples; };
        const QString content = QStringLiteral("the panel %1 x %2 shows %3% of the picture's colours, "
                                               "%4% of the skin's colour, %5 pixels of text")
                                    .arg(panel.width())
                                    .arg(panel.height())
                                    .arg(percent(matching))
                                    .arg(percent(skin))
                                    .arg(text);
        if (want.MessageOnly)
            return message ? QString() : QStringLiteral("no message: ") + content;
        if (want.Message && !message)
            return QStringLiteral("no message: ") + content;
        if (!pictureShown)
            return message ? QString() : QStringLiteral("neither picture nor message: ") + content;
        // Fitted, zoomed, cropped or full screen, the picture covers the whole panel.
        if (skin * 100 > samples * 3)
            return QStringLiteral("the picture leaves part of the panel empty: ") + content;
        if (want.Zoomed && most * 10 < samples * 9)
            return QStringLiteral("not zoomed in: ") + content;
        // Unzoomed, the middle colour takes a quarter of the picture, the outer one the rest.
        if (want.Whole && std::any_of(counts.begin(), counts.end(), [&](int n) { return n * 10 < samples; }))
            return QStringLiteral("not the whole picture: ") + content;
        return {};
    }

    // Waits until the screen shows what is wanted and stays so for one more look, and returns
    // that look; on a timeout, reports what it showed last and keeps the screenshot.
    Seen Settle(const char *action, const Want &want, int timeoutMs = 5000)
    {
        ++Actions;
        Seen last;
        QString fault = QStringLiteral("nothing seen");
        std::optional<Seen> good;
        const bool settled = QTest::qWaitFor(
            [&] {
                last = Look();
                fault = Fault(last, want);
                if (!fault.isEmpty()) {
                    good.reset();
                    return false;
                }
                const bool same = good && good->Group == last.Group && good->Title == last.Title;
                good = last;
                return same;
            },
            timeoutMs);
        const QString shots = qEnvironmentVariable("ORRELIN_E2E_SHOTS");
        const QString name = QStringLiteral("orrelin-day-%1-%2.png")
                                 .arg(Actions, 2, 10, QChar(u'0'))
                                 .arg(QString::fromLatin1(action).replace(u' ', u'-'));
        if (!shots.isEmpty())
            last.Shot.save(QDir(shots).filePath(name));
        if (!settled) {
            last.Shot.save(QDir::temp().filePath(name));
            ADD_FAILURE() << action << ": " << fault.toStdString() << " (screenshot "
                          << QDir::temp().filePath(name).toStdString() << ")";
        }
        return last;
    }

    // The window as a picture of the folder shows in it.
    [[nodiscard]] Want Showing(const char *name) const
    {
        const QString file = QString::fromLatin1(name);
        return Want{Want::Kind::Window, file, false, Pictures.at(file).Shown, false, {}, true, false};
    }

    // The window as a picture of the folder shows in it, zoomed in or not.
    [[nodiscard]] Want MaybeZoomed(const char *name) const
    {
        Want want = Showing(name);
        want.Whole = false;
        return want;
    }

    // Steps onward until the title names the picture, so that each part of the day starts where
    // it should whatever the steps before it did; nothing to do when they did right.
    void GoTo(const char *name) const
    {
        const QString file = QString::fromLatin1(name) + QStringLiteral(" \u2014 ");
        for (std::size_t n = 0; n <= Pictures.size() + 2; ++n) {
            const QString title = Server->WindowName(Window);
            if (title.startsWith(file))
                return;
            ASSERT_TRUE(Key("Right"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return Server->WindowName(Window) != title; }, 5000))
                << "a step does not change the picture";
        }
        FAIL() << "no step reaches " << name;
    }

    bool Key(const char *key) const
    {
        return Server->Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
    }

    // The middle of the panel of the window where it stands.
    [[nodiscard]] QPoint PanelCentre() const { return Layout->PanelOf(Server->Geometry(Window)).center(); }

    QTemporaryDir Folder;
    std::unique_ptr<test::XServer> Server;
    std::unique_ptr<test::SkinLayout> Layout;
    std::map<QString, FolderPicture> Pictures;
    QProcess Program;
    QString Window;
    int Actions = 0;
};

TEST_F(DayOfUseTest, StepsZoomsCropsTurnsTrashesRollsAndStartsAgainThroughAMixedFolder)
{
    QElapsedTimer day;
    day.start();
    ASSERT_NO_FATAL_FAILURE(Start(QStringLiteral("01-harbour.png")));
    Settle("start", Showing("01-harbour.png"), 15000);

    // Through the whole folder and round its end, and back: the broken PNG and the text file
    // are passed over.
    const char *const readable[] = {"01-harbour.png", "03-meadow.jpg", "05-beacon.gif", "06-portrait.jpg",
                                    "07-tiny.gif",    "08-wide.bmp",   "01-harbour.png"};
    for (std::size_t i = 1; i < std::size(readable); ++i) {
        ASSERT_TRUE(Key("Right"));
        Settle("step onward", Showing(readable[i]));
    }
    for (std::size_t i = std::size(readable) - 1; i > 0; --i) {
        ASSERT_TRUE(Key("Left"));
        Settle("step back", Showing(readable[i - 1]));
    }

    // The text file chosen in the open dialog: the picture stays, with a message over it, and
    // the steps go on from the picture shown.
    ASSERT_TRUE(Key("ctrl+o"));
    QString dialog;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList windows = Server->Windows(QStringLiteral("orrelin"));
            for (const QString &window : windows) {
                if (window != Window)
                    dialog = window;
            }
            return !dialog.isEmpty() &&
                   Server->Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed() ==
                       dialog;
        },
        10000))
        << "no open dialog came to the front";
    ASSERT_TRUE(Server->Xdotool({QStringLiteral("type"), PicturePath(QStringLiteral("04-notes.png"))}));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Server->Windows(QStringLiteral("orrelin")).size() == 1; }, 10000))
        << "the open dialog stayed";
    Want failedOpen = Showing("01-harbour.png");
    failedOpen.Message = true;
    Settle("open a file that is not a picture", failedOpen);
    ASSERT_TRUE(Key("Right"));
    Settle("step after a failed open", Showing("03-meadow.jpg"));
    ASSERT_TRUE(Key("Left"));
    Settle("step back after a failed open", Showing("01-harbour.png"));
    // To the first picture, where the rest of the day starts whatever the steps above did.
    ASSERT_TRUE(Key("Home"));
    Settle("first picture", Showing("01-harbour.png"));

    // Zoomed in about the middle of the panel, then onward to a larger and a smaller picture.
    const QPoint centre = PanelCentre();
    ASSERT_TRUE(Server->Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                                 QString::number(centre.y()), QStringLiteral("keydown"),
                                 QStringLiteral("ctrl"), QStringLiteral("click"), QStringLiteral("4"),
                                 QStringLiteral("keyup"), QStringLiteral("ctrl")}));
    Want zoomed = Showing("01-harbour.png");
    zoomed.Zoomed = true;
    zoomed.Whole = false;
    Settle("zoom in", zoomed);
    ASSERT_TRUE(Key("Right"));
    Settle("step zoomed to a larger picture", MaybeZoomed("03-meadow.jpg"));
    ASSERT_TRUE(Key("Right"));
    Settle("step zoomed to a smaller picture", MaybeZoomed("05-beacon.gif"));
    ASSERT_TRUE(Key("1"));
    Settle("back to 1:1", Showing("05-beacon.gif"));

    ASSERT_NO_FATAL_FAILURE(GoTo("05-beacon.gif"));
    // Select mode, and a selection drawn inside the picture: the window takes the crop's size.
    ASSERT_TRUE(Key("s"));
    const QRect panel = Layout->PanelOf(Server->Geometry(Window));
    const QPoint from = panel.topLeft() + QPoint(panel.width() * 3 / 10, panel.height() * 3 / 10);
    const QPoint to = panel.topLeft() + QPoint(panel.width() * 7 / 10, panel.height() * 7 / 10);
    ASSERT_TRUE(
        Server->Xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QString::number((from.x() + to.x()) / 2), QString::number((from.y() + to.y()) / 2),
                         QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                         QStringLiteral("mouseup"), QStringLiteral("1")}));
    Want cropped = Showing("05-beacon.gif");
    cropped.Panel = QSize(to.x() - from.x(), to.y() - from.y());
    cropped.Whole = false;
    Settle("crop", cropped);
    ASSERT_TRUE(Key("m"));
    ASSERT_TRUE(Key("Right"));
    Settle("step after the crop", Showing("06-portrait.jpg"));

    // A quarter turn, then zoomed in and onward to the smallest picture.
    ASSERT_NO_FATAL_FAILURE(GoTo("06-portrait.jpg"));
    ASSERT_TRUE(Key("r"));
    Want turned = Showing("06-portrait.jpg");
    turned.Panel = turned.Panel->transposed();
    Settle("turn", turned);
    const QPoint turnedCentre = PanelCentre();
    ASSERT_TRUE(Server->Xdotool({QStringLiteral("mousemove"), QString::number(turnedCentre.x()),
                                 QString::number(turnedCentre.y()), QStringLiteral("keydown"),
                                 QStringLiteral("ctrl"), QStringLiteral("click"), QStringLiteral("4"),
                                 QStringLiteral("keyup"), QStringLiteral("ctrl")}));
    turned.Zoomed = true;
    turned.Whole = false;
    Settle("zoom in on the turned picture", turned);
    ASSERT_TRUE(Key("Right"));
    Settle("step zoomed to the smallest picture", MaybeZoomed("07-tiny.gif"));
    ASSERT_TRUE(Key("1"));
    Settle("back to 1:1 on the smallest picture", Showing("07-tiny.gif"));

    ASSERT_NO_FATAL_FAILURE(GoTo("07-tiny.gif"));
    // To the trash, inside the test's folder: the next picture shows, and says what happened.
    ASSERT_TRUE(Key("Delete"));
    Want trashed = Showing("08-wide.bmp");
    trashed.Message = true;
    Settle("move to the trash", trashed);
    EXPECT_FALSE(QFile::exists(PicturePath(QStringLiteral("07-tiny.gif"))));
    EXPECT_TRUE(QFile::exists(Folder.filePath(QStringLiteral("data/Trash/files/07-tiny.gif"))));

    // Full screen and back to the same place.
    ASSERT_NO_FATAL_FAILURE(GoTo("08-wide.bmp"));
    const QRect windowed = Server->Geometry(Window);
    ASSERT_TRUE(Key("F11"));
    // Fitted to the screen's width, never past its own size.
    Want full = Showing("08-wide.bmp");
    full.Shape = Want::Kind::FullScreen;
    full.Panel = QSize(1280, 400);
    Settle("full screen", full);
    ASSERT_TRUE(Key("F11"));
    Want back = Showing("08-wide.bmp");
    back.Group = windowed;
    Settle("leave full screen", back);

    // Rolled up by the title bar's button and down again, then up once more and closed so.
    const auto roll = [&](const QRect &group) {
        ASSERT_TRUE(test::EndDoubleClick(*Server, test::SkinLayout::TitleSpot(group)));
        ASSERT_TRUE(Server->Click(Layout->ButtonCentre(group, 4)));
    };
    const Want rolled{Want::Kind::RolledUp, {}, false, {}, false, {}, false, false};
    ASSERT_NO_FATAL_FAILURE(roll(windowed));
    Settle("roll up", rolled);
    ASSERT_NO_FATAL_FAILURE(roll(windowed));
    Settle("roll down", back);
    ASSERT_NO_FATAL_FAILURE(roll(windowed));
    Settle("roll up to close", rolled);
    ASSERT_TRUE(Key("q"));
    ASSERT_TRUE(Program.waitForFinished(10000)) << "Q did not close the program";
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), 0);
    // The window is remembered unrolled.
    const IniFile settings(Folder.filePath(QStringLiteral("orrelin.ini")));
    const QRect middle = Layout->MiddleOf(windowed);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Placement"), QStringLiteral("Height"), -1),
              middle.height())
        << "closed while rolled up, the window is remembered rolled up";

    // Started again on the text file: the window where it stood, whole, with a message. A click
    // on the panel, which takes a message away from over a picture, leaves it over an empty one;
    // the caption button lighting up under the pointer afterwards tells that the click was taken.
    // Then a step goes on from the file that could not be opened.
    ASSERT_NO_FATAL_FAILURE(Start(QStringLiteral("04-notes.png")));
    const Want failed{Want::Kind::Window,
                      {},
                      true,
                      middle.size() - QSize(0, test::SkinLayout::ToolbarHeight),
                      false,
                      {},
                      false};
    Settle("start on a file that is not a picture", failed, 15000);
    ASSERT_TRUE(Server->Click(PanelCentre()));
    EXPECT_TRUE(test::HoverOver(*Server, *Layout, Window, 4)) << "the click on the panel was not taken";
    Settle("click on the message", failed);
    ASSERT_TRUE(Key("Right"));
    Settle("step after a failed start", Showing("05-beacon.gif"));
    ASSERT_TRUE(Key("q"));
    EXPECT_TRUE(Program.waitForFinished(10000)) << "Q did not close the program";

    std::cout << "[ day ] " << Actions << " actions in " << day.elapsed() << " ms\n";
}

} // namespace
} // namespace orrelin
