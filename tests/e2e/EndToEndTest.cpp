// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "XServer.h"
#include "frames/FrameComposition.h"
#include "picture/Picture.h"
#include "platform/IniFile.h"
#include "skin/Skin.h"
#include "skin/SkinDescription.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

namespace orrelin {
namespace {

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(test::InstallProgram(Folder.path()));
        ASSERT_TRUE(Server.IsRunning()) << "Xvfb could not be started";
    }

    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    // Starts the installed program on picture with two device pixels per point.
    bool StartOnADenseScreen(const QString &picture)
    {
        QProcessEnvironment environment = Server.ClientEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        Program.setProcessEnvironment(environment);
        Program.setProcessChannelMode(QProcess::ForwardedChannels);
        Program.start(Folder.filePath(QStringLiteral("orrelin")), {picture});
        return Program.waitForStarted(10000);
    }

    QTemporaryDir Folder;
    test::XServer Server{1280, 1024};
    QProcess Program;
};

TEST_F(EndToEndTest, OpensAtTheStoredPlaceSizedToThePictureAndRemembersIt)
{
    const int x = 200, y = 150, toolbar = 53;
    const QSize picture(400, 300);
    test::WriteFile(
        Folder.filePath(QStringLiteral("orrelin.ini")),
        QStringLiteral("[Placement]\nX=%1\nY=%2\nWidth=320\nHeight=320\n").arg(x).arg(y).toUtf8());
    const QString picturePath = test::WritePicture(Folder.filePath(QStringLiteral("pictures/green.png")),
                                                   picture, QColor(30, 160, 90));

    Program.setProcessEnvironment(Server.ClientEnvironment());
    Program.setProcessChannelMode(QProcess::ForwardedChannels);
    Program.start(Folder.filePath(QStringLiteral("orrelin")), {picturePath});
    ASSERT_TRUE(Program.waitForStarted(10000));

    // The middle window: toolbar on top, then the picture panel, both at the stored place.
    const QRect middle(x, y, picture.width(), picture.height() + toolbar);
    const QRect panel(x, y + toolbar, picture.width(), picture.height());
    const auto panelShown = [&](const QImage &shot) {
        const QRgb inside = shot.pixel(panel.center());
        if (inside == qRgb(0, 0, 0))
            return false;
        for (const QPoint p : {panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight()}) {
            if (shot.pixel(p) != inside)
                return false;
        }
        return shot.pixel(middle.right() + 1, panel.center().y()) != inside &&
               shot.pixel(panel.center().x(), middle.bottom() + 1) != inside;
    };
    const QImage shot = Server.WaitForScreen(panelShown, 20000);
    ASSERT_FALSE(shot.isNull());
    if (!panelShown(shot))
        shot.save(QDir::temp().filePath(QStringLiteral("orrelin-e2e-failure.png")));
    EXPECT_TRUE(panelShown(shot)) << "the picture panel is not where the settings and the picture put it";
    EXPECT_EQ(shot.pixel(panel.center()), qRgb(30, 160, 90)) << "the picture itself fills the panel";
    // The skin's title bar above the middle window, the borders beside it: not the screen's
    // background, which shows far outside.
    const QRgb background = shot.pixel(middle.right() + 200, middle.top() - 100);
    EXPECT_NE(shot.pixel(middle.center().x(), middle.top() - 10), background) << "no title bar";
    EXPECT_NE(shot.pixel(middle.left() - 3, panel.center().y()), background) << "no left border";
    EXPECT_NE(shot.pixel(middle.right() + 3, panel.center().y()), background) << "no right border";
    EXPECT_NE(shot.pixel(panel.center().x(), middle.bottom() + 3), background) << "no bottom border";

    // Ending the program in order writes the placement back.
    ::kill(pid_t(Program.processId()), SIGTERM);
    ASSERT_TRUE(Program.waitForFinished(15000));
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    const IniFile settings(Folder.filePath(QStringLiteral("orrelin.ini")));
    const QString placement = QStringLiteral("Placement");
    EXPECT_EQ(settings.ReadInteger(placement, QStringLiteral("X"), -1), x);
    EXPECT_EQ(settings.ReadInteger(placement, QStringLiteral("Y"), -1), y);
    EXPECT_EQ(settings.ReadInteger(placement, QStringLiteral("Width"), -1), middle.width());
    EXPECT_EQ(settings.ReadInteger(placement, QStringLiteral("Height"), -1), middle.height());
    EXPECT_EQ(settings.ReadString(QStringLiteral("Skin"), QStringLiteral("Dir"), {}), u"Skins/Default");
}

// On a screen of two device pixels per point, a picture shown at its own size covers one screen
// pixel per picture pixel: a one-pixel checker reaches the screen as it is, not as grey blocks.
TEST_F(EndToEndTest, OnADenseScreenAPictureShowsOneScreenPixelPerPixel)
{
    const int x = 100, y = 80, toolbar = 53;
    const QSize picture(240, 180);
    test::WriteFile(Folder.filePath(QStringLiteral("orrelin.ini")),
                    QStringLiteral("[Placement]\nX=%1\nY=%2\n").arg(x).arg(y).toUtf8());
    QImage checker(picture, QImage::Format_RGB32);
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column)
            checker.setPixel(column, row, (column + row) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    const QString picturePath = Folder.filePath(QStringLiteral("checker.png"));
    ASSERT_TRUE(checker.save(picturePath));

    ASSERT_TRUE(StartOnADenseScreen(picturePath));

    // The panel stands at the stored place below the toolbar, all in points of two pixels.
    const QRect panel(QPoint(x, y + toolbar) * 2, picture);
    const QImage shot =
        Server.WaitForScreen([&](const QImage &screen) { return screen.copy(panel) == checker; }, 20000);
    if (shot.copy(panel) != checker)
        shot.save(QDir::temp().filePath(QStringLiteral("orrelin-e2e-dense-failure.png")));
    EXPECT_EQ(shot.copy(panel), checker) << "the checker does not reach the screen pixel for pixel";
}

// On a screen of two device pixels per point the Default skin's title bar is drawn from its
// @2x images pixel for pixel, not from its 1x images with each pixel doubled.
TEST_F(EndToEndTest, OnADenseScreenTheTitleBarIsDrawnFromTheDoubleDensityImages)
{
    const int x = 100, y = 80;
    // Shown one picture pixel per device pixel, so 400 points wide: the caption stays clear of
    // the corners.
    const QSize picture(800, 400);
    test::WriteFile(Folder.filePath(QStringLiteral("orrelin.ini")),
                    QStringLiteral("[Placement]\nX=%1\nY=%2\n").arg(x).arg(y).toUtf8());
    const QString picturePath =
        test::WritePicture(Folder.filePath(QStringLiteral("pictures/grey.png")), picture, QColor(90, 90, 90));
    const test::SkinLayout skin(Folder.path());
    const QString skinFolder = Folder.filePath(QStringLiteral("Skins/Default/"));

    // A title bar picture's place on the screen, in device pixels, and whether the screen shows
    // every opaque pixel of its @2x image there; the 1x image doubled must differ, or this
    // would tell nothing.
    const QPoint bar(x - skin.Frames.LeftWidth, y - skin.Frames.TopHeight);
    const int barWidth = skin.Frames.LeftWidth + picture.width() / 2 + skin.Frames.RightWidth;
    struct Piece {
        QString Name;
        QPoint At; // in points, from the title bar's corner
    };
    const QPoint close = ButtonOriginFor(
        skin.TitleBar.ButtonPlacements[std::size_t(CaptionButtonKind::Close)][Look::Active], barWidth);
    const std::vector<Piece> pieces = {{QStringLiteral("left_top.png"), {0, 0}},
                                       {QStringLiteral("active_close.png"), close}};
    const auto shows = [&](const QImage &shot, const QImage &image, QPoint at) {
        for (int row = 0; row < image.height(); ++row) {
            for (int column = 0; column < image.width(); ++column) {
                const QRgb want = image.pixel(column, row);
                if (qAlpha(want) == 255 &&
                    shot.pixel((bar + at) * 2 + QPoint(column, row)) != (want | 0xFF000000u))
                    return false;
            }
        }
        return true;
    };
    const auto doubled = [](const QImage &image) { return image.scaled(image.size() * 2); };
    for (const Piece &piece : pieces) {
        const QImage dense = LoadPicture(skinFolder + DoubleDensityName(piece.Name));
        const QImage single = LoadPicture(skinFolder + piece.Name);
        ASSERT_EQ(dense.size(), single.size() * 2) << piece.Name.toStdString();
        ASSERT_NE(dense.convertToFormat(QImage::Format_ARGB32),
                  doubled(single).convertToFormat(QImage::Format_ARGB32))
            << piece.Name.toStdString();
    }
    const auto drawnDense = [&](const QImage &shot) {
        return std::all_of(pieces.begin(), pieces.end(), [&](const Piece &piece) {
            return shows(shot, LoadPicture(skinFolder + DoubleDensityName(piece.Name)), piece.At);
        });
    };

    ASSERT_TRUE(StartOnADenseScreen(picturePath));

    const QImage shot = Server.WaitForScreen(drawnDense, 20000);
    if (!drawnDense(shot))
        shot.save(QDir::temp().filePath(QStringLiteral("orrelin-e2e-dense-skin-failure.png")));
    for (const Piece &piece : pieces) {
        EXPECT_TRUE(shows(shot, LoadPicture(skinFolder + DoubleDensityName(piece.Name)), piece.At))
            << piece.Name.toStdString() << " is not drawn from its @2x image";
        EXPECT_FALSE(shows(shot, doubled(LoadPicture(skinFolder + piece.Name)), piece.At))
            << piece.Name.toStdString() << " shows its 1x image doubled";
    }
}

// Run by the packaging test, which unpacks the Debian package into a scratch root: the launcher
// on PATH starts the installed program, which shows the picture and, its folder being shared,
// keeps the settings in the user's configuration folder.
TEST_F(EndToEndTest, InstalledPackageShowsThePictureAndKeepsSettingsPerUser)
{
    const QString root = qEnvironmentVariable("ORRELIN_PACKAGE_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "needs ORRELIN_PACKAGE_ROOT, an unpacked package";
    const QColor colour(200, 40, 150);
    const QSize picture(500, 360);
    const QString picturePath =
        test::WritePicture(Folder.filePath(QStringLiteral("pictures/magenta.png")), picture, colour);
    const QString configHome = Folder.filePath(QStringLiteral("config"));

    QProcessEnvironment environment = Server.ClientEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    Program.setProcessEnvironment(environment);
    Program.setProcessChannelMode(QProcess::ForwardedChannels);
    Program.start(root + QStringLiteral("/usr/bin/orrelin"), {picturePath});
    ASSERT_TRUE(Program.waitForStarted(10000));

    // Placed by the program itself: look for the picture anywhere on the screen.
    const auto pictureShown = [&](const QImage &shot) {
        qsizetype matching = 0;
        for (int y = 0; y < shot.height(); y += 4) {
            const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); x += 4)
                matching += line[x] == colour.rgb();
        }
        return matching * 16 >= qsizetype(picture.width()) * picture.height() * 9 / 10;
    };
    const QImage shot = Server.WaitForScreen(pictureShown, 20000);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(pictureShown(shot)) << "the installed program does not show the picture";

    ::kill(pid_t(Program.processId()), SIGTERM);
    ASSERT_TRUE(Program.waitForFinished(15000));
    EXPECT_EQ(Program.exitCode(), 0);
    const IniFile settings(configHome + QStringLiteral("/orrelin/orrelin.ini"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Skin"), QStringLiteral("Dir"), {}), u"Skins/Default");
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/usr/lib/orrelin/orrelin.ini")));
}

} // namespace
} // namespace orrelin
