// SPDX-License-Identifier: MIT
#include "ButtonSetFixture.h"
#include "HostilePictures.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

namespace orrelin {
namespace {

using test::ButtonSection;
using test::WriteButtonSet;

// One button whose four pictures all have the given name.
QByteArray ButtonNamed(int index, const QByteArray &action, const QByteArray &picture)
{
    // No size is written, and each button gets the same corner (4, 4), so the buttons of one set
    // lie on top of one another. The name goes into the text as it is, with no quoting, so a
    // backslash or a slash in it reaches the reader unchanged.
    return "[Button-" + QByteArray::number(index) + "]\nAction=" + action +
           "\nX=4\nY=4\nnormalImage=" + picture + "\nmouseoverImage=" + picture +
           "\ninactiveImage=" + picture + "\nselectedImage=" + picture + '\n';
}

struct SetCase {
    const char *Name;
    std::function<void(const QString &folder)> Write; // writes the button set into folder
    size_t MostButtons;                               // the list never grows past this
};

// Whatever a button-set folder holds, the toolbar loads a bounded number of buttons, paints,
// answers the mouse and runs its commands without harm, and the group stays framed.
TEST(HostileButtonSetTest, AnyButtonSetKeepsTheToolbarWorking)
{
    // Captures text by value, because the returned function runs only later, in the loop over the
    // cases, when the concatenated temporary is long gone.
    const auto ini = [](QByteArray text) {
        return [text](const QString &folder) { WriteButtonSet(folder, text, {QStringLiteral("zoomin")}); };
    };
    const QByteArray huge = "2147483647", tiny = "-2147483648";
    // The second button is ordinary, at (10, 4), so the extreme rectangle has to share loading,
    // painting and hit testing with a normal one.
    const auto sized = [&](const QByteArray &x, const QByteArray &y, const QByteArray &w,
                           const QByteArray &h) {
        return ini("[Main]\nNumOfButtons=2\nToolbarHeight=40\n" +
                   ButtonSection(0, QStringLiteral("zoomin"), x.toInt(), y.toInt(), w.toInt(), h.toInt()) +
                   ButtonSection(1, QStringLiteral("zoomin"), 10, 4));
    };
    // A limit of 0 means that no button may come out of the folder at all. The limit of 2 beside
    // 2^31 - 1 declared buttons means that the declared count alone must not drive the size of the
    // list.
    const std::vector<SetCase> cases = {
        {"missing folder", [](const QString &) {}, 0},
        {"empty folder", [](const QString &folder) { QDir().mkpath(folder); }, 0},
        {"description that is a fifo",
         [](const QString &folder) {
             QDir().mkpath(folder);
             // Opening a fifo for reading normally blocks until somebody opens it for writing, and
             // nobody does here, so a plain open would hang the test instead of failing it.
             mkfifo(QFile::encodeName(folder + QStringLiteral("/values.ini")).constData(), 0600);
         },
         0},
        {"2^31 - 1 buttons declared, two described far apart",
         ini("[Main]\nNumOfButtons=" + huge + "\n" + ButtonSection(0, QStringLiteral("zoomin"), 0, 0) +
             ButtonSection(2147483646, QStringLiteral("zoomin"), 40, 0)),
         2},
        {"buttons at 2^31 - 1", sized(huge, huge, "32", "32"), 2},
        {"buttons at -2^31", sized(tiny, tiny, "32", "32"), 2},
        {"buttons 2^31 - 1 wide and high", sized(huge, huge, huge, huge), 2},
        {"buttons -2^31 wide and high", sized("0", "0", tiny, tiny), 2},
        {"toolbar 2^31 - 1 high",
         ini("[Main]\nNumOfButtons=1\nToolbarHeight=" + huge + "\n" +
             ButtonSection(0, QStringLiteral("zoomin"), 0, 0)),
         1},
        {"toolbar -2^31 high",
         ini("[Main]\nNumOfButtons=1\nToolbarHeight=" + tiny + "\n" +
             ButtonSection(0, QStringLiteral("zoomin"), 0, 0)),
         1},
        {"pictures of no bytes",
         [](const QString &folder) {
             test::WriteFile(folder + QStringLiteral("/values.ini"),
                             "[Main]\nNumOfButtons=1\n" + ButtonNamed(0, "zoomin", "empty.png"));
             // The file exists, so unlike a missing picture it can be opened, and the failure
             // comes only when there is nothing to decode.
             test::WriteFile(folder + QStringLiteral("/empty.png"), {});
         },
         1},
        {"picture names outside the folder, at folders, fifos and devices",
         [](const QString &folder) {
             QDir().mkpath(folder + QStringLiteral("/sub"));
             mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.png")).constData(), 0600);
             test::WritePicture(folder + QStringLiteral("/../outside.png"), QSize(20, 20));
             // Button 0 names a real picture beside the set's folder, with a Windows separator.
             // The long runs of "../" climb past the root, where further steps stay put, so they
             // reach the absolute path from any depth. A device such as /dev/zero never ends, so
             // reading it whole would not finish.
             test::WriteFile(folder + QStringLiteral("/values.ini"),
                             "[Main]\nNumOfButtons=7\n" + ButtonNamed(0, "zoomin", "..\\outside.png") +
                                 ButtonNamed(1, "zoomout", "../../../../../../../../../etc/passwd") +
                                 ButtonNamed(2, "mirrorx", "sub") + ButtonNamed(3, "mirrory", "fifo.png") +
                                 ButtonNamed(4, "zoomactual", "../../../../../../../../../dev/zero") +
                                 ButtonNamed(5, "rotate90left", "/") +
                                 ButtonNamed(6, "selectmode", QByteArray(2047, 'x')));
         },
         7},
        {"a picture that declares a huge size",
         [](const QString &folder) {
             test::WriteFile(folder + QStringLiteral("/values.ini"),
                             "[Main]\nNumOfButtons=1\n" + ButtonNamed(0, "zoomin", "bomb.png"));
             // 60000 by 60000 is 3.6 billion pixels, about 14.4 GB at four bytes each, declared by
             // a far smaller file.
             test::WriteFile(folder + QStringLiteral("/bomb.png"), test::ZeroPng(60000, 60000, 1, 4));
         },
         1},
    };

    for (const SetCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Declared before the window, so that the window is destroyed first and the folder
        // outlives it.
        const test::ProgramFolder program;
        const test::ScreenSizeScope screen(QSize(1280, 1024));
        // Has to be on disk before Start(), so that the hostile set is the one in use from the
        // first load.
        test::WriteFile(program.SettingsPath(), "[Buttons]\nDir=Buttons\\Hostile\n");
        c.Write(program.File(QStringLiteral("Buttons/Hostile")));
        const QString picture = test::WritePicture(program.File(QStringLiteral("p.png")), QSize(200, 150));
        const test::MessageBoxCatcher boxes;

        const auto middle = program.Start();
        // An upper bound, not an exact count: dropping a bad button is as acceptable as loading
        // it.
        EXPECT_LE(middle->Toolbar->ButtonList.size(), c.MostButtons);
        EXPECT_EQ(test::ExerciseGroup(*middle, picture), QString());
        // Every button is clicked where it stands and where its corner is.
        std::vector<QPoint> spots;
        // The points are copied out first, so no reference into ButtonList is held while the
        // commands run.
        for (const auto &button : middle->Toolbar->ButtonList) {
            spots.push_back({button->X, button->Y});
            const auto inside = [](int from, int by) {
                // Steps at most 4 pixels in, in 64 bits, so the sum cannot overflow. From
                // 2147483647 with width 32 it is 2147483651, capped to 2147483647; a negative
                // width gives a step of 0.
                return int(std::min<qint64>(qint64(from) + std::clamp(by, 0, 4), INT_MAX));
            };
            spots.push_back({inside(button->X, button->Width), inside(button->Y, button->Height)});
        }
        for (const QPoint spot : spots) {
            middle->Toolbar->ToolbarMouseMove(spot.x(), spot.y());
            middle->Toolbar->ToolbarMouseUp(Qt::LeftButton, spot.x(), spot.y());
            EXPECT_EQ(test::GroupFramingFault(*middle), QString());
        }
        // Switching to the set again, as from the toolbar's menu, goes just as well.
        middle->Toolbar->DUMMYITEM1Click(QStringLiteral("Hostile"));
        // The set is replaced only once the switch is done, so the list is not looked at before
        // that.
        ASSERT_TRUE(test::WaitForSwitches(*middle));
        middle->Toolbar->repaint();
        EXPECT_LE(middle->Toolbar->ButtonList.size(), c.MostButtons);
    }
}

} // namespace
} // namespace orrelin
