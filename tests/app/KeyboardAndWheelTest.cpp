// SPDX-License-Identifier: MIT
#include "FakeDesktop.h"
#include "TestSupport.h"
#include "app/frmMiddle.h"
#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "platform/Paths.h"
#include "toolbar/ToolbarPanel.h"
#include "view/FileDrop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Answers the next question box with the given button and notes what it asked.
class QuestionAnswerer {
public:
    // The answer comes from a timer because a modal box runs its own event loop: the key press
    // that opened it would not return until the box is closed, but timers still fire in there.
    explicit QuestionAnswerer(QMessageBox::StandardButton answer)
    {
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this, answer] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *w : windows) {
                auto *box = qobject_cast<QMessageBox *>(w);
                // A box lacking the wanted button is left alone, so an unexpected question is not
                // answered with some other button. Hidden boxes are skipped too, or one already
                // closed could be clicked again.
                if (!box || !box->isVisible() || !box->button(answer))
                    continue;
                // The text is copied before the click, since the click closes the box and its
                // owner may then destroy it.
                Asked = box->text();
                box->button(answer)->click();
            }
        });
        Poll.start();
    }
    QString Asked;

private:
    // The slot captures this, and the connection ends with its sender. As the last member, Poll is
    // destroyed first, so no tick can reach an Asked that is already gone.
    QTimer Poll;
};

class KeyboardAndWheelTest : public test::GroupTest {
protected:
    void SetUp() override { Middle->Show(); }
    void Open(const QString &path) { test::Open(*Middle, path); }
    // A key as the user presses it; what it opens is decoded off the GUI thread and waited for.
    void Press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, key, modifiers);
        // Keys that open nothing come through here as well, such as Delete on an empty view, so
        // the wait has to succeed at once when no picture is on its way.
        EXPECT_TRUE(test::WaitForPicture(*Middle));
    }
    // Angles are in eighths of a degree, 120 for one notch of an ordinary wheel, negative towards
    // the user. Pixels are what a touchpad reports. The event is sent, not posted, so it has been
    // handled by the time the wait begins.
    void Wheel(QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               QPointF at = QPointF(10, 10))
    {
        QWheelEvent event(at, Middle->Image2->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Middle->Image2, &event);
        EXPECT_TRUE(test::WaitForPicture(*Middle));
    }
    [[nodiscard]] QString Shown() const { return QFileInfo(Middle->ImagePath).fileName(); }

    // Must stand before Env, whose initialiser reads this path. Trashed pictures land under it,
    // where the tests can look for them, and not in the trash of whoever runs them.
    QTemporaryDir DataHome;
    test::EnvironmentScope Env{{{"XDG_DATA_HOME", DataHome.path().toUtf8()}}};
};

TEST_F(KeyboardAndWheelTest, KeysWorkOnEveryWindowOfTheGroup)
{
    Open(Picture("a.png", QSize(40, 30)));
    QWidget *const windows[] = {Middle.get(),    Middle->Image2,   Middle->Toolbar,  Middle->frmTop,
                                Middle->frmLeft, Middle->frmRight, Middle->frmBottom};
    // Every press doubles the zoom, so each of the seven windows is proved by itself: 2 after the
    // first, 128 after the last. A window that ignored the key would leave half the expected
    // value.
    int zoom = 1;
    for (QWidget *window : windows) {
        QTest::keyClick(window, Qt::Key_Plus);
        zoom *= 2;
        EXPECT_EQ(Middle->Image2->Zoom, zoom) << window->metaObject()->className();
    }
    // Keys go through the same commands as the buttons: the mode buttons follow.
    Press(Middle->frmBottom, Qt::Key_S);
    EXPECT_FALSE(Middle->Image2->MoveMode);
    Press(Middle->Image2, Qt::Key_M);
    EXPECT_TRUE(Middle->Image2->MoveMode);
    // A window outside the group keeps its keys.
    QWidget other;
    // The event goes straight to this unrelated widget. A handler that took keys from all the
    // application's widgets would push the zoom on from 128 to 256.
    QTest::keyClick(&other, Qt::Key_Plus);
    EXPECT_EQ(Middle->Image2->Zoom, zoom);
}

TEST_F(KeyboardAndWheelTest, KeysStepTurnAndCopy)
{
    const QString a = Picture("a.png", QSize(40, 30)), b = Picture("b.png", QSize(20, 20)),
                  c = Picture("c.png", QSize(30, 20));
    Open(b);
    Press(Middle->Image2, Qt::Key_Right);
    EXPECT_EQ(Shown(), u"c.png");
    Press(Middle->Image2, Qt::Key_Home);
    EXPECT_EQ(Shown(), u"a.png");
    // Stepping wraps at both ends: back from a.png, the first, to c.png, the last, and with Space
    // forward from c.png to a.png.
    Press(Middle->frmTop, Qt::Key_Backspace);
    EXPECT_EQ(Shown(), u"c.png");
    Press(Middle->Image2, Qt::Key_Space);
    EXPECT_EQ(Shown(), u"a.png");
    Press(Middle->Image2, Qt::Key_End);
    EXPECT_EQ(Shown(), u"c.png");
    Press(Middle->Image2, Qt::Key_R, Qt::ShiftModifier);
    // c.png is 30 by 20, so a quarter turn makes it 20 by 30. The turn lives in the view only: the
    // clipboard's path and URL below still name the unturned file, while the image beside them has
    // the turned size.
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(20, 30));
    Press(Middle->Image2, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c);
    Press(Middle->Image2, Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(c)});
    // The picture as shown rides along, for pasting into an image editor or a chat.
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()).size(),
              QSize(20, 30));
}

TEST_F(KeyboardAndWheelTest, DeleteTrashesTheFileAndShowsItsNeighbour)
{
    Picture("a.png", QSize(40, 30));
    const QString b = Picture("b.png", QSize(20, 20));
    Picture("c.png", QSize(30, 20));
    const QString trash = DataHome.filePath(QStringLiteral("Trash/files/"));
    Open(b);

    // The file after the trashed one is shown next, so b.png gives way to c.png. Its size is
    // checked as well as its name, to prove the picture itself was loaded.
    Press(Middle->Image2, Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("b.png")));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(Shown(), u"c.png");
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(30, 20));
    EXPECT_EQ(Middle->Image2->PanelMessage(), u"b.png moved to the trash");

    // At the end the previous picture follows; stepping no longer meets the trashed one.
    Press(Middle->frmLeft, Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("c.png")));
    EXPECT_EQ(Shown(), u"a.png");
    // With one file left, a step wraps round to that same file. It must stay loaded, not leave the
    // view empty.
    Press(Middle->Image2, Qt::Key_Right);
    EXPECT_EQ(Shown(), u"a.png");
    EXPECT_TRUE(Middle->Image2->CurrentImage.has_value());

    // The last one: the view empties and says so; the window keeps its place and size.
    const QRect before = Middle->BoundsRect();
    Press(Middle->Image2, Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("a.png")));
    EXPECT_FALSE(Middle->Image2->CurrentImage.has_value());
    EXPECT_TRUE(Middle->ImagePath.isEmpty());
    EXPECT_EQ(Middle->BoundsRect(), before);
    EXPECT_EQ(Middle->Image2->PanelMessage(), u"a.png moved to the trash; no pictures left in this folder");
    EXPECT_EQ(Middle->window()->windowTitle(), u"Orrelin");
    // With nothing shown, Delete has nothing to do.
    Press(Middle->Image2, Qt::Key_Delete);
    // Three trashed pictures and the two dot entries make five. A press that trashed something
    // more would raise the count.
    EXPECT_EQ(QDir(DataHome.filePath(QStringLiteral("Trash/files"))).count(), 5u); // with . and ..
}

TEST_F(KeyboardAndWheelTest, APictureThatCannotBeTrashedStaysAndTheMessageSaysWhy)
{
    const QString b = Picture("b.png", QSize(20, 20));
    Picture("c.png", QSize(30, 20));
    Open(b);
    // Overrides the fixture's setting for the rest of this test. XDG base directories have to be
    // absolute paths, so this one gives the trash nowhere to go, and the file, the shown name and
    // the picture must all stay as they were.
    const test::EnvironmentScope relative({{"XDG_DATA_HOME", QByteArray("relative/share")}});
    Press(Middle->Image2, Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(Shown(), u"b.png");
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(20, 20));
    EXPECT_TRUE(Middle->Image2->PanelMessage().startsWith(u"Cannot move b.png to the trash: "));
    EXPECT_TRUE(Middle->Image2->PanelMessage().contains(u"relative/share"))
        << Middle->Image2->PanelMessage().toStdString();
    // The message is drawn over the picture, and the next command takes it away.
    Press(Middle->Image2, Qt::Key_Plus);
    EXPECT_TRUE(Middle->Image2->PanelMessage().isEmpty());
}

TEST_F(KeyboardAndWheelTest, ThePanelMessageGoesByItself)
{
    // Shortened before the message is shown, so that the message already runs on the short time
    // and the test need not wait for the usual one.
    Middle->Image2->PanelMessageMs = 50;
    Middle->Image2->ShowPanelMessage(QStringLiteral("hello"));
    EXPECT_EQ(Middle->Image2->PanelMessage(), u"hello");
    QTRY_VERIFY(Middle->Image2->PanelMessage().isEmpty());
}

TEST_F(KeyboardAndWheelTest, ShiftDeleteRemovesForGoodOnlyOnceConfirmed)
{
    const QString b = Picture("b.png", QSize(20, 20));
    Picture("c.png", QSize(30, 20));
    Open(b);
    {
        // The inner scope ends the polling before the next question appears. Were this one still
        // alive, it could answer the second box with No.
        const QuestionAnswerer no(QMessageBox::No);
        Press(Middle->Image2, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(no.Asked.contains(u"b.png"));
    }
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(Shown(), u"b.png");
    {
        const QuestionAnswerer yes(QMessageBox::Yes);
        Press(Middle->Image2, Qt::Key_Delete, Qt::ShiftModifier);
    }
    EXPECT_FALSE(QFileInfo::exists(b));
    // Looking in the trash as well tells deleting for good from trashing, since the file leaves
    // its folder either way.
    EXPECT_FALSE(QFileInfo::exists(DataHome.filePath(QStringLiteral("Trash/files/b.png"))));
    EXPECT_EQ(Shown(), u"c.png");
    EXPECT_EQ(Middle->Image2->PanelMessage(), u"b.png deleted");
}

// A file named in bytes that are no UTF-8 (Latin-1 "é" alone) is removed by those bytes: Qt's
// own file API would look for another name.
TEST_F(KeyboardAndWheelTest, ShiftDeleteRemovesAFileNamedInBytesThatAreNoUtf8)
{
    // Runs at the end of the test body, while the fixture's folder still exists. A removal that
    // goes by Qt's file names could miss this file and leave the folder behind.
    const test::EmptiedAtEnd emptied(Pictures.path());
    // The PNG is encoded in memory because QImage can save only to a QString name or a device, and
    // a QString name would not give these bytes on disk.
    const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(20, 20, QImage::Format_RGB32).save(&buffer, "PNG");
        return bytes;
    }();
    // A hex escape takes in every hex digit that follows it. Here the dot ends it; a name going on
    // with a digit or a letter from a to f would need the literal split.
    const QByteArray path = test::WriteRawFile(Pictures.path(), QByteArrayLiteral("caf\xE9.png"), png);
    ASSERT_FALSE(path.isEmpty());
    Picture("d.png", QSize(30, 20));
    Open(PathFromBytes(path));
    // The path has to survive the way into a QString and back to the same bytes, or the delete
    // below would be tried on another name.
    ASSERT_EQ(PathBytes(Middle->ImagePath), path);
    {
        const QuestionAnswerer yes(QMessageBox::Yes);
        Press(Middle->Image2, Qt::Key_Delete, Qt::ShiftModifier);
    }
    EXPECT_TRUE(test::ReadRawFile(path).isEmpty()) << "the file is still there";
    EXPECT_EQ(Shown(), u"d.png");
}

TEST_F(KeyboardAndWheelTest, TheFileMenuOpensFromTheKeyboardOverThePicture)
{
    Open(Picture("b.png", QSize(200, 100)));
    Middle->PlaceWindowGroup(100, 100, 200, Middle->MiddleHeightFor(100));
    // Well away from the group, which starts at 100, 100 and has a 200 by 100 picture, so a menu
    // opened at the pointer would be told apart from one opened over the picture.
    QCursor::setPos(900, 900);
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Menu), Qt::ShiftModifier | Qt::Key_F10}) {
        // A fresh watcher for each key, so the menu seen for the first cannot pass for the second.
        const test::PopupWatcher watcher;
        Press(Middle->frmTop, key.key(), key.keyboardModifiers());
        ASSERT_TRUE(watcher.Seen.has_value());
        // The pointer is elsewhere: the menu opens in the middle of the picture.
        EXPECT_EQ(*watcher.Seen, QRect(Middle->Image2->mapToGlobal(QPoint(0, 0)), QSize(200, 100)).center());
    }
}

TEST_F(KeyboardAndWheelTest, TheWheelStepsThroughTheFolder)
{
    Picture("a.png", QSize(40, 30));
    Open(Picture("b.png", QSize(20, 20)));
    // Written after b.png was opened, so stepping has to find a file that was not there at that
    // time.
    Picture("c.png", QSize(30, 20));
    Wheel({0, -120}, {});
    EXPECT_EQ(Shown(), u"c.png");
    Wheel({0, 120}, {});
    EXPECT_EQ(Shown(), u"b.png");
    // A touchpad's pixels add up: a short stroke does nothing, the rest of it makes one step.
    Wheel({0, -15}, {0, -40});
    Wheel({0, -15}, {0, -40});
    EXPECT_EQ(Shown(), u"b.png");
    Wheel({0, -15}, {0, -40});
    EXPECT_EQ(Shown(), u"c.png");
}

TEST_F(KeyboardAndWheelTest, CtrlWheelZoomsAboutThePointer)
{
    Open(Picture("b.png", QSize(400, 300)));
    ASSERT_EQ(Middle->Image2->size(), QSize(400, 300));
    Wheel({0, 120}, {}, Qt::ControlModifier, QPointF(100, 75));
    EXPECT_EQ(Middle->Image2->Zoom, 2);
    // The point under the pointer stays put: at zoom 1 it was 100, 75, and at zoom 2 the pointer
    // is 50, 37.5 into the visible part, which leaves a pan of 50, 37.5. Zooming out about the
    // same point brings it back to zero.
    EXPECT_EQ(QPointF(Middle->Image2->PanX, Middle->Image2->PanY), QPointF(50, 37.5));
    EXPECT_EQ(Shown(), u"b.png");
    Wheel({0, -120}, {}, Qt::ControlModifier, QPointF(100, 75));
    EXPECT_EQ(Middle->Image2->Zoom, 1);
    EXPECT_EQ(QPointF(Middle->Image2->PanX, Middle->Image2->PanY), QPointF(0, 0));
}

TEST_F(KeyboardAndWheelTest, ZShowsPicturePixelsAndTheArrowsPanThem)
{
    Open(Picture("big.png", QSize(1600, 1200)));
    ASSERT_EQ(Middle->Image2->size(), QSize(800, 600));
    Press(Middle.get(), Qt::Key_Z);
    EXPECT_EQ(Middle->Image2->Zoom, 2);
    // The pan is in picture pixels. The fitted view halves the picture, so zoom 2 shows 800 by 600
    // of its 1600 by 1200 pixels, and centring them leaves 400 and 300 on either side.
    EXPECT_EQ(QPointF(Middle->Image2->PanX, Middle->Image2->PanY), QPointF(400, 300));
    Press(Middle.get(), Qt::Key_Down);
    Press(Middle.get(), Qt::Key_Left, Qt::ShiftModifier);
    // Each press moves by a tenth of the 800 by 600 view: left from 400 by 80 to 320, down from
    // 300 by 60 to 360.
    EXPECT_EQ(QPointF(Middle->Image2->PanX, Middle->Image2->PanY), QPointF(320, 360));
    EXPECT_EQ(Shown(), u"big.png") << "Shift+Left pans, it does not step";
    Press(Middle.get(), Qt::Key_1);
    EXPECT_EQ(Middle->Image2->Zoom, 1) << "1 is still the fitted view";
}

TEST_F(KeyboardAndWheelTest, TheMiddleButtonPansInSelectMode)
{
    Open(Picture("b.png", QSize(400, 300)));
    Middle->Image2->Zoom = 2;
    // A left drag in this mode would crop, so only the button decides that this drag pans.
    Middle->Image2->MoveMode = false;
    QCursor::setPos(500, 500);
    QTest::mousePress(Middle->Image2, Qt::MiddleButton, {}, QPoint(200, 150));
    // The pointer moves by the same 50 and 20 as the event positions, so both agree on the
    // distance. The view goes against the drag, from 0, 0 to 50, 20.
    QCursor::setPos(450, 480);
    QTest::mouseMove(Middle->Image2, QPoint(150, 130));
    QTest::mouseRelease(Middle->Image2, Qt::MiddleButton, {}, QPoint(150, 130));
    EXPECT_EQ(QPointF(Middle->Image2->PanX, Middle->Image2->PanY), QPointF(50, 20));
    // Nothing was cropped.
    EXPECT_EQ(Middle->Image2->CurrentImage->size(), QSize(400, 300));
}

TEST_F(KeyboardAndWheelTest, ACropFitsTheGroupAroundTheNewPicture)
{
    Open(Picture("b.png", QSize(400, 300)));
    Middle->Image2->MoveMode = false;
    const QPoint at = Middle->BoundsRect().topLeft();
    // Dragged up and to the left on purpose: the corners arrive in reverse order and must still
    // give a crop 40 wide (50 to 10) and 20 high (40 to 20). The group keeps its top left corner
    // and shrinks to that size plus the toolbar.
    QTest::mousePress(Middle->Image2, Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseMove(Middle->Image2, QPoint(10, 20));
    QTest::mouseRelease(Middle->Image2, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(Middle->BoundsRect(), QRect(at, QSize(40, 20 + Middle->ToolbarHeight())));
    EXPECT_EQ(test::GroupFramingFault(*Middle), QString());
}

TEST_F(KeyboardAndWheelTest, TheWindowTitleNamesTheShownFile)
{
    EXPECT_EQ(Middle->window()->windowTitle(), u"Orrelin");
    // The ampersand must come through as it is. In menu texts it marks a shortcut letter and has
    // to be doubled, but a window title takes it literally.
    Open(Picture("harbour & sea.png", QSize(20, 20)));
    EXPECT_EQ(Middle->window()->windowTitle(), QStringLiteral("harbour & sea.png \u2014 Orrelin"));
}

} // namespace
} // namespace orrelin
