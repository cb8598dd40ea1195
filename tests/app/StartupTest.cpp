// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmTop.h"
#include "platform/WindowSystem.h"
#include "toolbar/SkinButton.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

using test::ReadAll;

using test::WriteFile;

// Starts the program in a temporary folder on a screen of fixed size and checks the state it comes
// up in and the settings it leaves behind. A test writes the settings and pictures first, then
// starts the window, and reads the settings file back only after the window is destroyed, because
// that is when it is written; the inner blocks are there for this. A large JPEG is first held as a
// reduced copy, which the full picture replaces later or as soon as a command needs its pixels. A
// picture that cannot be opened leaves its reason on the panel.
class StartupTest : public ::testing::Test {
protected:
    test::ProgramFolder Folder;
    // The expected sizes of fitted pictures are worked out from this screen.
    test::ScreenSizeScope Screen{QSize(1280, 1024)};
};

TEST_F(StartupTest, WithoutSettingsOpensAtTheDefaultsAndCreatesTheFile)
{
    {
        const auto middle = Folder.Start();
        EXPECT_EQ(middle->BoundsRect(), QRect(100, 100, 320, 320));
        EXPECT_EQ(middle->SkinDir, u"Skins/Default");
        EXPECT_EQ(middle->Toolbar->ButtonSetDir, u"Buttons/Default");
        EXPECT_TRUE(middle->Image2->MoveMode);
        EXPECT_EQ(middle->Image2->Zoom, 1);
        EXPECT_TRUE(middle->IsActive);
        EXPECT_FALSE(middle->RolledUp);
        EXPECT_FALSE(middle->Image2->CurrentImage.has_value());
        EXPECT_TRUE(middle->ImagePath.isEmpty());
    }
    // The whole file is compared, so the order of sections and keys in a new file is checked along
    // with the values.
    EXPECT_EQ(ReadAll(Folder.SettingsPath()), QByteArray("[Placement]\nX=100\nY=100\nWidth=320\nHeight=320\n"
                                                         "[Skin]\nDir=Skins/Default\n"
                                                         "[Buttons]\nDir=Buttons/Default\n"
                                                         "[Slideshow]\nInterval=4\n"));
}

TEST_F(StartupTest, ReadsPlacementByTheProfileRules)
{
    // Both 0x20 and $20 are read as hexadecimal, which gives 32. Text that is no number, an empty
    // value and one too large for an int all give the default of 100, while a negative number is
    // accepted.
    const struct {
        const char *X;
        int Expected;
    } cases[] = {{"0x20", 32}, {"$20", 32}, {"abc", 100}, {"", 100}, {"-5000", -5000}, {"99999999999", 100}};
    for (const auto &c : cases) {
        // The section and key names are written in mixed case on purpose, as they have to be found
        // in any.
        WriteFile(Folder.SettingsPath(),
                  QByteArray("[placement]\nx=") + c.X + "\nY=7\nWIDTH=640\nheight=480\n");
        const auto middle = Folder.Start();
        // A position off the screen is used as it stands.
        EXPECT_EQ(middle->BoundsRect(), QRect(c.Expected, 7, 640, 480)) << c.X;
    }
}

TEST_F(StartupTest, WritesCurrentStateAndKeepsForeignLines)
{
    WriteFile(Folder.SettingsPath(),
              "# mine\n[Skin]\nDir=Skins\\Night\n[Viewer]\nLast=x.png\n[Buttons]\nDir=\n");
    {
        const auto middle = Folder.Start();
        EXPECT_EQ(middle->SkinDir, u"Skins\\Night");
        EXPECT_EQ(middle->Toolbar->ButtonSetDir, u"") << "an empty value is a value";
        middle->PlaceWindowGroup(12, 34, 56, 78);
        middle->Toolbar->ButtonSetDir = QStringLiteral("Buttons\\R&B");
    }
    // Sections already in the file keep their place and only their values change; Placement and
    // Slideshow were not there, so they are added at the end.
    EXPECT_EQ(ReadAll(Folder.SettingsPath()),
              QByteArray("# mine\n[Skin]\nDir=Skins\\Night\n[Viewer]\nLast=x.png\n"
                         "[Buttons]\nDir=Buttons\\R&B\n"
                         "[Placement]\nX=12\nY=34\nWidth=56\nHeight=78\n"
                         "[Slideshow]\nInterval=4\n"));
}

TEST_F(StartupTest, WhereTheCompositorPlacesWindowsTheStoredPlaceStaysAndTheSizeIsWritten)
{
    SetPositionsKnownForTesting(false);
    // The setting is shared by the whole process. The guard resets it even when the test is left
    // early, so later tests are not affected.
    const auto known = qScopeGuard([] { SetPositionsKnownForTesting(std::nullopt); });
    WriteFile(Folder.SettingsPath(), "[Placement]\nX=700\nY=500\nWidth=300\nHeight=200\n");
    {
        const auto middle = Folder.Start();
        // The place the program believes in is whatever the model says; the compositor's is unknown.
        middle->PlaceWindowGroup(12, 34, 56, 78);
    }
    // X and Y are still the stored 700 and 500, although the window was moved to 12 and 34; the
    // width and height are the new ones.
    EXPECT_TRUE(ReadAll(Folder.SettingsPath()).startsWith("[Placement]\nX=700\nY=500\nWidth=56\nHeight=78\n"))
        << ReadAll(Folder.SettingsPath()).constData();
}

TEST_F(StartupTest, UnwritableSettingsShowTheMessageAndLeaveTheFileWhole)
{
    // The settings path is a folder: nothing can replace it, whoever runs the test.
    const QString path = Folder.File(QStringLiteral("orrelin.ini"));
    QDir().mkpath(path + QStringLiteral("/keep"));
    // Declared outside the block because the message comes up while the window is being destroyed.
    test::MessageBoxCatcher boxes;
    {
        TfrmMiddle middle(Folder.Options());
        // A settings path that cannot be read as a file gives the same placement as having no
        // settings.
        EXPECT_EQ(middle.BoundsRect(), QRect(100, 100, 320, 320));
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Title, u"Orrelin");
    EXPECT_EQ(boxes.Boxes()[0].Text, QStringLiteral("Unable to write to %1.").arg(path));
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/keep")).isDir());
}

TEST_F(StartupTest, CommandLinePictureSizesTheGroupToTheFittedPicture)
{
    // Only the position is stored, since the picture decides the size.
    WriteFile(Folder.SettingsPath(), "[Placement]\nX=40\nY=50\n");
    const QString big = test::WritePicture(Folder.File(QStringLiteral("pics/big.png")), QSize(3000, 2400));
    const QString small = test::WritePicture(Folder.File(QStringLiteral("pics/small.png")), QSize(30, 20));
    const auto middle = Folder.Start({big, small});
    EXPECT_EQ(middle->ImagePath, big) << "only the first argument is opened";
    ASSERT_TRUE(middle->Image2->CurrentImage.has_value());
    EXPECT_EQ(middle->Image2->CurrentImage->size(), QSize(3000, 2400));
    // 3000 x 2400 halves twice to fit 1280 x 1024; the toolbar comes on top of the picture.
    EXPECT_EQ(middle->BoundsRect(), QRect(40, 50, 750, 600 + middle->ToolbarHeight()));
}

TEST_F(StartupTest, ALargeJpegShowsFirstAndEveryCommandActsOnTheFullPicture)
{
    WriteFile(Folder.SettingsPath(), "[Placement]\nX=40\nY=50\n");
    // Red on the left, blue on the right: a mirror or a turn shows in a corner pixel.
    QImage halves(QSize(3000, 2400), QImage::Format_RGB32);
    halves.fill(Qt::red);
    // Fills columns 1500 to 2999 of each row. In this format a pixel takes four bytes, so a row
    // can be written as an array of QRgb.
    for (int y = 0; y < halves.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(halves.scanLine(y)) + 1500, 1500, qRgb(0, 0, 255));
    const QString path = Folder.File(QStringLiteral("pics/photo.jpg"));
    QDir().mkpath(Folder.File(QStringLiteral("pics")));
    ASSERT_TRUE(halves.save(path, "JPEG", 95));

    // Each probe tells where a pixel went. After the mirror, (10, 10) holds what was in column
    // 2989, which is blue. After the turn to the right, row 2990 comes from column 2990, blue
    // again. Zooming leaves the picture's pixels alone, so the corner stays red.
    const struct {
        const char *Action;
        QSize Size;
        QPoint Probe;
        bool Red;
    } cases[] = {
        {"mirrorx", {3000, 2400}, {10, 10}, false},
        {"rotate90right", {2400, 3000}, {10, 2990}, false}, // the right half is now at the bottom
        {"zoomin", {3000, 2400}, {10, 10}, true},
    };
    for (const auto &c : cases) {
        const auto middle = Folder.Start({path});
        // The window is the same as for the full picture from the start.
        EXPECT_EQ(middle->BoundsRect(), QRect(40, 50, 750, 600 + middle->ToolbarHeight())) << c.Action;
        TSkinButton button(middle.get());
        button.Action = QString::fromUtf8(c.Action);
        // The window was never shown, so the full picture has not arrived by itself and the
        // command has to obtain it first.
        button.ExecuteAction();
        ASSERT_TRUE(middle->Image2->CurrentImage.has_value());
        EXPECT_EQ(middle->Image2->CurrentImage->size(), c.Size) << c.Action;
        // JPEG does not keep colours exactly, so red is judged by a threshold and not by equality.
        EXPECT_EQ(qRed(middle->Image2->CurrentImage->pixel(c.Probe)) > 200, c.Red) << c.Action;
    }
}

TEST_F(StartupTest, TheFullPictureTakesThePlaceOfTheFirstOneByItself)
{
    const QString path = Folder.File(QStringLiteral("photo.jpg"));
    QImage picture(QSize(3000, 2400), QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path, "JPEG", 90));
    const auto middle = Folder.Start({path});
    // The reduced copy is a quarter of 3000 by 2400 in each direction.
    EXPECT_EQ(middle->Image2->CurrentImage->size(), QSize(750, 600)) << "the reduced copy shows first";
    // The full decode begins once the first one has been painted.
    middle->Show();
    // The wait runs the event loop, which the exchange needs, and allows up to 20 seconds for a
    // slow machine; it ends as soon as the size is right.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return middle->Image2->CurrentImage->size() == QSize(3000, 2400); }, 20000));
}

TEST_F(StartupTest, CommandsThatDoNotActOnThePicturesPixelsAnswerWithoutItsFullDecode)
{
    const QString path = Folder.File(QStringLiteral("photo.jpg"));
    QImage picture(QSize(3000, 2400), QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path, "JPEG", 90));
    // A new window for each command keeps a full decode set off by one of them from hiding the
    // result of the next.
    for (const char *action : {"next", "prev", "first", "last", "movemode", "selectmode", "fullscreen"}) {
        // Not shown: nothing paints, so the full decode has not begun and only a command that
        // waits for it would run it.
        const auto middle = Folder.Start({path});
        ASSERT_EQ(middle->Image2->CurrentImage->size(), QSize(750, 600));
        TSkinButton button(middle.get());
        button.Action = QString::fromUtf8(action);
        button.ExecuteAction();
        // The size serves as the sign: it would be 3000 by 2400 if the command had brought in the
        // full picture.
        EXPECT_EQ(middle->Image2->CurrentImage->size(), QSize(750, 600))
            << action << " waited for the full decode";
    }
}

TEST_F(StartupTest, AnUnreadablePictureOpensTheWindowWhereItWasWithTheReason)
{
    WriteFile(Folder.SettingsPath(), "[Placement]\nX=40\nY=50\nWidth=300\nHeight=200\n");
    const QString broken = WriteFile(Folder.File(QStringLiteral("broken.png")), "nope");
    {
        const auto middle = Folder.Start({broken});
        EXPECT_FALSE(middle->Image2->CurrentImage.has_value());
        EXPECT_EQ(middle->BoundsRect(), QRect(40, 50, 300, 200));
        EXPECT_EQ(middle->Image2->PanelMessage(), QStringLiteral("Cannot open broken.png: not a picture"));
    }
    // The failed picture must not have changed the size that is stored for the next start.
    const QString written = QString::fromUtf8(test::ReadAll(Folder.SettingsPath()));
    EXPECT_TRUE(written.contains(QStringLiteral("Width=300"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Height=200"))) << written.toStdString();
}

TEST_F(StartupTest, AFailureAtStartStaysOnThePanelWhileNothingIsShownAndGoesToStandardError)
{
    // This file begins like a JPEG and then breaks off, so it is reported as damaged. The words in
    // notes.png and the empty file match no picture format and are reported as not being pictures.
    const QString broken = WriteFile(Folder.File(QStringLiteral("broken.jpg")), "\xff\xd8\xff\xe0 nope");
    const QString text = WriteFile(Folder.File(QStringLiteral("notes.png")), "just words");
    const QString empty = WriteFile(Folder.File(QStringLiteral("empty.png")), "");
    QDir().mkpath(Folder.File(QStringLiteral("no pictures")));
    const struct {
        QString Argument;
        QString Message;
    } cases[] = {
        {broken, QStringLiteral("Cannot open broken.jpg: damaged file")},
        {text, QStringLiteral("Cannot open notes.png: not a picture")},
        {empty, QStringLiteral("Cannot open empty.png: not a picture")},
        {Folder.File(QStringLiteral("gone.png")), QStringLiteral("Cannot open gone.png: not found")},
        {Folder.File(QStringLiteral("no pictures/")),
         QStringLiteral("Cannot open no pictures: no pictures in it")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Argument.toStdString());
        // The capture covers the start alone and ends before the first check, so what the test
        // itself prints is not swallowed.
        testing::internal::CaptureStderr();
        const auto middle = Folder.Start({c.Argument});
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_NE(written.find(c.Message.toStdString()), std::string::npos) << written;
        EXPECT_EQ(middle->Image2->PanelMessage(), c.Message);
        middle->Show();
        // What a person does next, short of opening a picture, leaves the reason in view.
        QTest::mouseClick(middle->Image2, Qt::LeftButton, {}, QPoint(5, 5));
        middle->KeyDown(QKeyCombination(Qt::Key_M));
        EXPECT_EQ(middle->Image2->PanelMessage(), c.Message);
        // So does time: a message that would last no time at all is still there after its turn.
        middle->Image2->PanelMessageMs = 0;
        test::Open(*middle, c.Argument);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(middle->Image2->PanelMessage(), c.Message);
    }
}

TEST_F(StartupTest, AFolderOnTheCommandLineOpensItsFirstPictureThatCanBeRead)
{
    // This name sorts first, so opening the folder has to get past a file that cannot be read.
    WriteFile(Folder.File(QStringLiteral("pics/a.png")), "not a picture");
    test::WritePicture(Folder.File(QStringLiteral("pics/img10.png")), QSize(10, 10));
    // Numbers in names are compared by value: img2 comes before img10, although plain text order
    // would put it after.
    const QString first = test::WritePicture(Folder.File(QStringLiteral("pics/img2.png")), QSize(20, 20));
    // The folder is given with and without a slash at its end, and both have to lead to the same
    // picture.
    for (const QString &argument :
         {Folder.File(QStringLiteral("pics")), Folder.File(QStringLiteral("pics/"))}) {
        const auto middle = Folder.Start({argument});
        ASSERT_TRUE(test::WaitForPicture(*middle)) << argument.toStdString();
        EXPECT_EQ(middle->ImagePath, first) << argument.toStdString();
        EXPECT_EQ(middle->Image2->PanelMessage(), QString());
        middle->Viewer->Step(+1);
        ASSERT_TRUE(test::WaitForPicture(*middle));
        EXPECT_EQ(middle->ImagePath, Folder.File(QStringLiteral("pics/img10.png")))
            << "stepping stays in the folder given";
    }
}

TEST_F(StartupTest, RelativePictureArgumentBecomesAbsolute)
{
    const QString picture = test::WritePicture(Folder.File(QStringLiteral("rel.png")), QSize(10, 10));
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is changed for the start alone and
    // put back before any check can fail. The path must have been made absolute by then, or it
    // would no longer lead to the picture.
    QDir::setCurrent(Folder.Path());
    const auto middle = Folder.Start({QStringLiteral("rel.png")});
    QDir::setCurrent(before);
    EXPECT_EQ(middle->ImagePath, picture);
    EXPECT_EQ(middle->Image2->CurrentImage->size(), QSize(10, 10));
}

TEST_F(StartupTest, ShowingPlacesTheGroupOnce)
{
    const auto middle = Folder.Start();
    // Starting only builds the windows; the title bar becomes visible together with the main
    // window when Show is called.
    EXPECT_FALSE(middle->frmTop->Visible());
    middle->Show();
    EXPECT_TRUE(middle->Visible());
    EXPECT_TRUE(middle->frmTop->Visible());
    EXPECT_TRUE(middle->isVisible());
}

} // namespace
} // namespace orrelin
