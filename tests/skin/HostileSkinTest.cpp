// SPDX-License-Identifier: MIT
#include "HostilePictures.h"
#include "SkinFixture.h"
#include "TestSupport.h"
#include "frames/frmTop.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orrelin {
namespace {

// Puts broken, extreme and odd skin folders before the whole window group and checks that it still
// starts, works and stays framed. Each SkinCase writes one folder; the loop then builds a fresh
// program folder whose settings name that skin, starts the group, exercises it with a picture and
// switches to the same skin again. Settings, skin and picture must be on disk, and the message box
// catcher in place, before Start is called. The group checks give back a text that is empty when
// nothing is wrong, so a failure shows what broke.
constexpr const char *Big = "2147483647";
// The two ends of a signed 32-bit integer. Adding a pixel to one or taking one from the other
// leaves the range, and this one cannot even be negated within it.
constexpr const char *Small = "-2147483648";

// The frame, caption and caption-button values of a description file, every one set to value.
QByteArray EveryValue(const char *value)
{
    QByteArray ini;
    // Writes a section header and then one line per key, so "bg" with the value 0 starts "[bg]",
    // "ColorR=0".
    const auto add = [&](const char *section, std::initializer_list<const char *> keys) {
        ini += QByteArray("[") + section + "]\n";
        for (const char *key : keys)
            ini += QByteArray(key) + '=' + value + '\n';
    };
    add("left", {"Width", "InActiveWidth", "ResizeBorder1", "ResizeBorder2"});
    add("right",
        {"Width", "InActiveWidth", "ResizeBorder1", "ResizeBorder2", "ResizeBorder3", "ResizeBorder4"});
    add("bottom", {"Height", "InActiveHeight", "ResizeBorder1", "ResizeBorder2"});
    add("top", {"Height", "InActiveHeight", "RolledUpHeight", "RolledUpInActiveHeight"});
    add("Caption", {"X", "Y", "Width", "Height", "RolledUpX", "RolledUpWidth", "InActiveY", "FontSize",
                    "FontStyle", "HorAlign", "VerAlign", "AlphaActive", "AlphaInActive", "ColorA"});
    add("Buttons", {"CloseX", "CloseY", "CloseAlign", "MinX", "MinY", "MinAlign", "MaxX", "MaxAlign", "RollX",
                    "RollY", "RollAlign", "InActiveRollX", "RolledUpCloseY", "RolledUpInActiveMinX"});
    add("bg", {"ColorR", "ColorG", "ColorB"});
    // A second Caption section supplies a font and a text, so there are words to lay out with the
    // extreme sizes and positions above.
    return ini + "[Caption]\nFontName=DejaVu Sans\nText=Orrelin\n";
}

// Plain sizes with the title bar's buttons in view, so the pictures are really drawn.
const QByteArray Plain = "[left]\nWidth=6\n[right]\nWidth=6\n[bottom]\nHeight=6\n"
                         "[top]\nHeight=24\nRolledUpHeight=20\n[Caption]\nFontName=DejaVu Sans\n"
                         "[Buttons]\nCloseX=4\nCloseY=4\nCloseAlign=1\n";

// Pictures from every side of the frame, with some rolled-up and inactive ones, two of a button
// and the background, so a case that spoils them all touches each kind.
const char *const Strips[] = {"left_top.png",    "top.png",          "right_top.png",
                              "rolled_top.png",  "inactive_top.png", "left_middle.png",
                              "left_bottom.png", "right_middle.png", "right_bottom.png",
                              "bottom.png",      "active_close.png", "mouseover_close.png",
                              "bg.bmp"};

void FifoAt(const QString &path)
{
    // Opening a fifo for reading normally waits until someone writes to it, and nobody does here,
    // so a loader that opens it like a plain file would hang.
    mkfifo(QFile::encodeName(path).constData(), 0600);
}

// A case is a function and not just a text because some need folders, links or fifos, and the
// missing folder needs nothing written at all.
struct SkinCase {
    const char *Name;
    std::function<void(const QString &folder)> Write; // writes the skin into folder
};

// Whatever a skin folder holds, the group starts, shows a picture, changes its look, rolls and
// resizes without harm, and its windows keep framing the middle window.
TEST(HostileSkinTest, AnySkinFolderKeepsTheGroupWhole)
{
    // The inner function holds its own copy of the text, since it runs in the loop long after this
    // call has returned.
    const auto values = [](QByteArray text) {
        return [text](const QString &folder) { test::SkinWriter(folder).Values(text); };
    };
    const std::vector<SkinCase> cases = {
        {"missing folder", [](const QString &) {}},
        {"empty folder", [](const QString &folder) { QDir().mkpath(folder); }},
        {"description that is a folder",
         [](const QString &folder) { QDir().mkpath(folder + QStringLiteral("/values.ini")); }},
        {"description that is a fifo",
         [](const QString &folder) {
             // mkfifo creates no parent folders, so the skin folder has to come first.
             QDir().mkpath(folder);
             FifoAt(folder + QStringLiteral("/values.ini"));
         }},
        {"description of binary noise",
         [](const QString &folder) {
             // The byte FF never occurs in UTF-8, and 4096 of them without a line break make one
             // long line with no section or key.
             test::WriteFile(folder + QStringLiteral("/values.ini"), QByteArray(4096, '\xff'));
         }},
        {"every value 2^31 - 1", values(EveryValue(Big))},
        {"every value -2^31", values(EveryValue(Small))},
        {"every value 0", values(EveryValue("0"))},
        {"every value one more than 32 bits", values(EveryValue("4294967296"))},
        {"huge sizes with pictures",
         [](const QString &folder) {
             test::SkinWriter writer(folder);
             writer.Values(EveryValue(Big));
             // The pictures are only 8 by 8 while the description asks for sizes of 2^31 - 1, so
             // any stretching or repeating has to be held within limits.
             for (const char *name : Strips)
                 writer.Marked(QString::fromLatin1(name), QSize(8, 8), 1);
         }},
        {"strip pictures of no width",
         [&](const QString &folder) {
             test::SkinWriter writer(folder);
             writer.Values(Plain);
             // The files exist but hold no bytes, so a check for existence succeeds while no
             // picture can be read from them.
             for (const char *name : Strips)
                 test::WriteFile(folder + u'/' + QString::fromLatin1(name), {});
         }},
        {"strip pictures one pixel wide and corners wider than the screen",
         [&](const QString &folder) {
             test::SkinWriter writer(folder);
             writer.Values(Plain);
             // A strip one pixel wide takes the most repeats to fill an edge, which is where a
             // step of too small a size would show.
             writer.Marked(QStringLiteral("top.png"), QSize(1, 24), 1);
             writer.Marked(QStringLiteral("left_middle.png"), QSize(1, 1), 2);
             writer.Marked(QStringLiteral("bottom.png"), QSize(1, 1), 3);
             // The test's screen is 1280 by 1024, so a corner 5000 wide and one 3000 high leave
             // less than nothing for the strip between the corners.
             writer.Picture(QStringLiteral("left_top.png"), QImage(5000, 24, QImage::Format_ARGB32));
             writer.Picture(QStringLiteral("left_bottom.png"), QImage(6, 3000, QImage::Format_ARGB32));
         }},
        {"pictures that are folders, fifos and endless devices",
         [&](const QString &folder) {
             test::SkinWriter writer(folder);
             writer.Values(Plain);
             QDir().mkpath(folder + QStringLiteral("/top.png"));
             FifoAt(folder + QStringLiteral("/left_middle.png"));
             FifoAt(folder + QStringLiteral("/active_close.png"));
             // /dev/zero never ends, so reading it to the end would never finish.
             QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/bottom.png"));
             // A link that points to itself cannot be followed; the system gives up with an error.
             QFile::link(folder + QStringLiteral("/bg.bmp"), folder + QStringLiteral("/bg.bmp"));
         }},
        {"a background that declares a huge size",
         [&](const QString &folder) {
             test::SkinWriter writer(folder);
             writer.Values(Plain);
             // 60000 by 60000 is 3.6 billion pixels, or 14.4 GB at four bytes each, from a file
             // that need not be large.
             test::WriteFile(folder + QStringLiteral("/bg.bmp"), test::ZeroPng(60000, 60000, 1, 4));
         }},
        {"a caption font of 2^31 - 1 pixels",
         values(Plain + "[Caption]\nFontSize=2147483647\nText=" + QByteArray(2047, 'W') + '\n')},
    };

    for (const SkinCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const test::ProgramFolder program;
        // A fixed size, so the cases that outgrow the screen do so on every machine.
        const test::ScreenSizeScope screen(QSize(1280, 1024));
        // The settings name the folder with a backslash while it is created with a slash, so the
        // skin is found only if the program reads one as the other.
        test::WriteFile(program.SettingsPath(), "[Skin]\nDir=Skins\\Hostile\n");
        c.Write(program.File(QStringLiteral("Skins/Hostile")));
        const QString picture = test::WritePicture(program.File(QStringLiteral("p.png")), QSize(200, 150));
        const test::MessageBoxCatcher boxes;

        // Declared last and so destroyed first: the group is gone before the catcher, the screen
        // size and the program folder it uses.
        const auto middle = program.Start();
        EXPECT_EQ(test::ExerciseGroup(*middle, picture), QString());
        // Switching to the skin again, as from the title bar's menu, goes just as well.
        middle->frmTop->DUMMY1Click(QStringLiteral("Hostile"));
        // The switch may still be under way when the click returns, so the framing is checked only
        // after it has finished.
        ASSERT_TRUE(test::WaitForSwitches(*middle));
        EXPECT_EQ(test::GroupFramingFault(*middle), QString());
    }
}

} // namespace
} // namespace orrelin
