// SPDX-License-Identifier: MIT
#include "TestSupport.h"

#include "frames/frmBottom.h"
#include "frames/frmLeft.h"
#include "frames/frmRight.h"
#include "frames/frmTop.h"
#include "picture/FileStamp.h"
#include "picture/Picture.h"
#include "platform/Screen.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarPanel.h"
#include "view/FileDrop.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace orrelin::test {

// Makes files and pictures for tests, starts the middle window in a temporary program folder,
// waits for its asynchronous work and checks where its windows stand. Start builds a window and
// waits for its picture; Open and EditSkin then change what it shows. ExerciseGroup drives such a
// window through a fixed series of steps and, after most of them, asks GroupFramingFault to
// compare the windows with the rectangles of GroupRectsFor. The waits keep Qt's event loop
// running, so timers and queued work go on meanwhile.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    // The path comes back even when the file could not be opened, so it does not tell whether the
    // write succeeded.
    return path;
}

QByteArray WriteRawFile(const QString &folder, const QByteArray &name, const QByteArray &content)
{
    return WriteRawFile(QFile::encodeName(folder), name, content);
}

QByteArray WriteRawFile(const QByteArray &folder, const QByteArray &name, const QByteArray &content)
{
    const QByteArray path = folder + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    // A short write counts as failed: the number of bytes written must equal the content's size
    // and the close must succeed before the path is given back.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written ? path : QByteArray();
}

namespace {

// Works depth first, because rmdir removes only an empty folder. The folder passed in stays, and
// one that cannot be opened is left as it is.
void EmptyFolder(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // Following these two entries would recurse into the same folder for ever or climb into
        // its parent and empty that.
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat s {};
        // lstat does not follow symbolic links, so a link to a folder is unlinked as a link and
        // its target keeps its content. The chmod lets a folder that a test had made unreadable be
        // opened and emptied.
        if (::lstat(path.constData(), &s) == 0 && S_ISDIR(s.st_mode)) {
            ::chmod(path.constData(), 0700);
            EmptyFolder(path);
            ::rmdir(path.constData());
        } else {
            ::unlink(path.constData());
        }
    }
    ::closedir(dir);
}

} // namespace

EmptiedAtEnd::~EmptiedAtEnd()
{
    EmptyFolder(Folder);
}

QByteArray ReadRawFile(const QByteArray &path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return content;
    char buffer[4096];
    ssize_t got = 0;
    // A read gives at most 4096 bytes, so a file of 10000 takes reads of 4096, 4096 and 1808
    // before the 0 that ends the loop. An error ends it too, and what was read until then is
    // returned.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
    ::close(fd);
    return content;
}

QString WritePicture(const QString &path, QSize size, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // This format has an alpha channel, so a translucent colour is kept if the file format can
    // store it.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    picture.save(path);
    return path;
}

QByteArray DamagedPng(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // Varied pixels, so the compressed data is long enough to spoil well inside.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    // Past the chunk's length, type and the two bytes of the zlib header.
    const qsizetype data = png.indexOf("IDAT") + 4 + 2;
    // Spoils at most 64 bytes and leaves the last 16 of the file alone: the 12 of the closing
    // chunk and the 4 of the checksum before it. With the chunk type found at index 100, bytes 106
    // to 169 are overwritten.
    for (qsizetype i = data; i < std::min(png.size() - 16, data + 64); ++i)
        png[i] = char(0xA5);
    return png;
}

ProgramFolder::ProgramFolder()
{
    // Both folders start out empty and no settings file is written; a test that needs content
    // there puts it in before Start.
    QDir(Dir.path()).mkpath(QStringLiteral("Skins/Default"));
    QDir(Dir.path()).mkpath(QStringLiteral("Buttons/Default"));
}

StartOptions ProgramFolder::Options(const QStringList &arguments) const
{
    return StartOptions{Dir.path(), SettingsPath(), arguments};
}

std::unique_ptr<TfrmMiddle> ProgramFolder::Start(const QStringList &arguments) const
{
    auto middle = std::make_unique<TfrmMiddle>(Options(arguments));
    // A slow machine (or a sanitizer) may take longer than start-up waits for the picture.
    EXPECT_TRUE(WaitForPicture(*middle));
    // A wait that timed out is recorded as a test failure, but the window is still handed over.
    return middle;
}

bool WaitForLaterFileTime(const QString &path)
{
    const std::optional<FileStamp> before = FileStamp::Of(path);
    if (!before)
        return false;
    QTemporaryDir scratch;
    const QString tick = scratch.filePath(QStringLiteral("tick"));
    // Rewrites a scratch file until its time passes both times of path, the modification and the
    // change. No timeout is named, so qWaitFor gives up after its default of five seconds and
    // false is returned.
    return QTest::qWaitFor([&] {
        WriteFile(tick, "t");
        const std::optional<FileStamp> now = FileStamp::Of(tick);
        return now && now->Modified > std::max(before->Modified, before->Changed);
    });
}

bool WaitForPicture(const TfrmMiddle &middle)
{
    return QTest::qWaitFor([&] { return !middle.Viewer->IsOpening(); }, 20000);
}

bool WaitForSwitches(const TfrmMiddle &middle)
{
    // Both switches must have ended at the same check, within 20 seconds.
    return QTest::qWaitFor([&] { return !middle.SkinSwitching() && !middle.Toolbar->ButtonSetSwitching(); },
                           20000);
}

ScreenSizeScope::ScreenSizeScope(QSize size)
{
    SetScreenSizeForTesting(size);
}

ScreenSizeScope::~ScreenSizeScope()
{
    // Passes no size rather than the one set before, so scopes do not nest: when an inner one
    // ends, the outer one's size is not put back.
    SetScreenSizeForTesting(std::nullopt);
}

MessageBoxCatcher::MessageBoxCatcher()
{
    Poll.setInterval(5);
    // A modal box holds its caller in a nested event loop, where timers still fire; that is how
    // the box can be answered from here.
    QObject::connect(&Poll, &QTimer::timeout, [this] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // A closed box may remain among the top-level widgets until it is deleted; the
            // visibility check keeps it from being recorded again.
            if (!box || !box->isVisible())
                continue;
            Seen.push_back({box->windowTitle(), box->text(), box->icon()});
            box->done(QMessageBox::Ok);
        }
    });
    Poll.start();
}

namespace {
QString Text(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

// Compares the forms' own rectangles with the model first, and then, for a visible group that is
// not rolled up, the native geometry with those rectangles. Only the first fault found is
// reported.
QString GroupFramingFault(const TfrmMiddle &middle)
{
    const FrameSizes f = middle.CurrentFrames();
    const GroupRects g = GroupRectsFor(middle.BoundsRect(), f);
    const QRect top = middle.frmTop->BoundsRect();
    const auto wrong = [](const char *name, const QRect &is, const QRect &should) {
        return QStringLiteral("%1 is at %2, not at %3").arg(QString::fromUtf8(name), Text(is), Text(should));
    };
    const auto noArea = [](const QRect &r) { return r.width() <= 0 || r.height() <= 0; };
    // A frame too large to draw, or without area, shows its empty picture: it takes that 0 x 0
    // size where it stands and is off the screen, so any place will do.
    const auto undrawable = [&](const QRect &r) {
        // At four bytes a pixel, a limit of 256 MB allows 67108864 pixels: 8192 x 8192 can still
        // be drawn, 8193 x 8192 cannot. The 64-bit product cannot overflow for two int sides.
        return noArea(r) ||
               qint64(r.width()) * r.height() > qint64(PictureAllocationLimitMB()) * 1024 * 1024 / 4;
    };
    const auto fits = [&](const QRect &is, const QRect &should) {
        // A frame without area is excused only if its place is undrawable; one that vanished from
        // a drawable place is a fault.
        return is == should || (noArea(is) && undrawable(should));
    };
    // The title bar's columns must match rolled up or not, so they are checked before the two
    // cases part. Its height and top edge are checked only when the group is open.
    const bool topMatters = !(noArea(top) && undrawable(g.Top));
    if (topMatters && (top.x() != g.Top.x() || top.width() != g.Top.width()))
        return wrong("the title bar", top, g.Top);
    if (middle.RolledUp) {
        const std::pair<const char *, const Form *> lower[] = {{"the middle window", &middle},
                                                               {"the bottom frame", middle.frmBottom},
                                                               {"the left frame", middle.frmLeft},
                                                               {"the right frame", middle.frmRight}};
        for (const auto &[name, window] : lower) {
            if (window->NativeShown())
                return QStringLiteral("%1 shows while rolled up").arg(QString::fromUtf8(name));
        }
        return {};
    }
    const std::pair<const char *, std::pair<QRect, QRect>> frames[] = {
        {"the bottom frame", {middle.frmBottom->BoundsRect(), g.Bottom}},
        {"the left frame", {middle.frmLeft->BoundsRect(), g.Left}},
        {"the right frame", {middle.frmRight->BoundsRect(), g.Right}}};
    for (const auto &[name, rects] : frames) {
        if (!fits(rects.first, rects.second))
            return wrong(name, rects.first, rects.second);
    }
    // The title bar keeps its top edge when it changes height in place (rolling), so it may lie
    // off by the difference between the skin's title bar heights.
    const FrameMetrics &m = middle.SkinInUse()->Middle.Frames;
    // With heights of 30, 24, 20 and 18 the top edge may lie up to 12 pixels off either way, while
    // the height itself must match exactly.
    const auto [lowest, highest] =
        std::minmax({m.TopHeight, m.TopInActiveHeight, m.TopRolledUpHeight, m.TopRolledUpInActiveHeight});
    if (topMatters &&
        (top.height() != g.Top.height() || std::abs(qint64(top.y()) - g.Top.y()) > qint64(highest) - lowest))
        return wrong("the title bar", top, g.Top);
    // A shown group is one native window over the union of the forms that show, each form a
    // child at its offset in it (within the largest size Qt gives a widget); a form without
    // area, such as an empty middle window, is not on the screen.
    if (middle.Visible()) {
        const FormGroup &group = middle.Group();
        // The model's rectangles can be larger than a widget may be, so they are cut to that
        // limit, keeping their top left corner, before being compared with real geometry.
        const auto holdable = [](const QRect &r) {
            return QRect(r.topLeft(), r.size().boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
        };
        QRect covered;
        for (const Form *form : group.Forms()) {
            if (!form->MapsNatively())
                continue;
            const QRect r = form->BoundsRect();
            // The first form is taken as it is: uniting it with the empty rectangle would stretch
            // the result to 0, 0.
            if (covered.isEmpty()) {
                covered = r;
                continue;
            }
            // The edges are added in 64 bits, since position plus size may exceed int. Forms at x
            // 10, width 100, and x 105, width 50, unite to x 10, width 145.
            const qint64 x1 = std::min(r.x(), covered.x()), y1 = std::min(r.y(), covered.y());
            const qint64 x2 = std::max(qint64(r.x()) + r.width(), qint64(covered.x()) + covered.width());
            const qint64 y2 = std::max(qint64(r.y()) + r.height(), qint64(covered.y()) + covered.height());
            covered = SafeRect(x1, y1, x2 - x1, y2 - y1);
        }
        if (covered.isEmpty())
            return group.isVisible() ? QStringLiteral("the group window shows with nothing in it")
                                     : QString();
        if (!group.isVisible())
            return QStringLiteral("the group window is off the screen");
        if (group.geometry() != holdable(covered))
            return wrong("the group window", group.geometry(), holdable(covered));
        const std::pair<const char *, const Form *> forms[] = {{"the middle window", &middle},
                                                               {"the title bar", middle.frmTop},
                                                               {"the bottom frame", middle.frmBottom},
                                                               {"the left frame", middle.frmLeft},
                                                               {"the right frame", middle.frmRight}};
        for (const auto &[name, form] : forms) {
            if (form->window() != &group)
                return QStringLiteral("%1 is not in the group window").arg(QString::fromUtf8(name));
            if (!form->MapsNatively()) {
                // Such a form was left out of the union above, so it must not show inside the
                // group window either.
                if (form->isVisibleTo(&group))
                    return QStringLiteral("%1 shows without area or content").arg(QString::fromUtf8(name));
                continue;
            }
            if (!form->isVisibleTo(&group))
                return QStringLiteral("%1 is off the screen").arg(QString::fromUtf8(name));
            // A child's geometry is relative to the group window; adding that window's corner
            // gives coordinates comparable with BoundsRect.
            const QRect onScreen = form->geometry().translated(group.geometry().topLeft());
            const QRect model = holdable(form->BoundsRect());
            // The corner must match in every case. The size is compared only if the form's right
            // edge lies within the group window, which may have been cut to the widget limit.
            if (onScreen.topLeft() != model.topLeft() ||
                (model.right() <= group.geometry().right() && onScreen != model))
                return wrong(name, onScreen, model);
        }
    }
    return {};
}

QString ExerciseGroup(TfrmMiddle &middle, const QString &picture)
{
    // A change of look resizes each frame where it stands; the next placement frames the middle
    // window again, so the group is checked after that placement, not between.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"show", [&] { middle.Show(); }},
        {"open",
         [&] {
             // The list is filled before the drop handler runs. The wait's result is dropped
             // because only the framing counts here, not whether the picture loads.
             middle.FileDrop1->Files() = QStringList{picture};
             middle.FileDrop1Drop();
             (void)WaitForPicture(middle);
         }},
        {"paint",
         [&] {
             // repaint paints at once, whereas update would leave it to the event loop, perhaps
             // after this step was checked.
             middle.Toolbar->repaint();
             middle.Image2->repaint();
         }},
        {"hover the toolbar",
         [&] {
             for (const auto &button : middle.Toolbar->ButtonList)
                 middle.Toolbar->ToolbarMouseMove(button->X, button->Y);
             // Sweeps from just outside the left edge in steps of 7; the bound of 4000 keeps a
             // huge window to at most 572 moves.
             for (int x = -1; x <= middle.Width() && x < 4000; x += 7)
                 middle.Toolbar->ToolbarMouseMove(x, middle.ToolbarHeight() / 2);
         }},
        {"hover the title bar",
         [&] {
             for (int x = -1; x <= middle.frmTop->Width() && x < 4000; x += 5)
                 middle.frmTop->FormMouseMove(x, middle.frmTop->Height() / 2);
             // Ends outside the title bar, so the pointer is not left over it for the steps that
             // follow.
             middle.frmTop->FormMouseMove(-5, -5);
         }},
        {"deactivate", [&] { middle.ApplicationEvents1Deactivate(); }},
        {"place after deactivating",
         [&] { middle.PlaceWindowGroup(middle.Left(), middle.Top(), middle.Width(), middle.Height()); }},
        {"activate", [&] { middle.ApplicationEvents1Activate(); }},
        {"place after activating",
         [&] { middle.PlaceWindowGroup(middle.Left(), middle.Top(), middle.Width(), middle.Height()); }},
        {"roll up", [&] { middle.SetRolledUp(true); }},
        {"deactivate rolled up", [&] { middle.ApplicationEvents1Deactivate(); }},
        {"activate rolled up", [&] { middle.ApplicationEvents1Activate(); }},
        {"roll down", [&] { middle.SetRolledUp(false); }},
        {"resize",
         [&] {
             // Sizes from a hostile skin can be anything: the sums stay within int.
             const auto plus = [](int a, int b) {
                 // For example, 2147483640 plus 20 becomes 2147483647 instead of overflowing.
                 return int(std::clamp<qint64>(qint64(a) + b, INT_MIN, INT_MAX));
             };
             middle.PlaceWindowGroup(plus(middle.Left(), 3), plus(middle.Top(), 4), plus(middle.Width(), 10),
                                     plus(middle.Height(), 20));
             middle.RenderFrames(middle.Width(), middle.Height());
         }},
        {"paint again",
         [&] {
             middle.Toolbar->repaint();
             middle.Image2->repaint();
             middle.Toolbar->RedrawButtons();
         }},
    };
    for (const auto &[name, step] : steps) {
        step();
        // Matches by prefix, so the rolled-up variants are skipped too, while the steps named
        // "place after ..." are checked.
        if (QByteArrayView(name).startsWith("activate") || QByteArrayView(name).startsWith("deactivate"))
            continue;
        // The result reads, for example, "after roll up: the left frame shows while rolled up".
        if (const QString fault = GroupFramingFault(middle); !fault.isEmpty())
            return QStringLiteral("after %1: %2").arg(QString::fromUtf8(name), fault);
    }
    return {};
}

void EditSkin(TfrmMiddle &middle, const std::function<void(Skin &)> &edit)
{
    // The edit works on a copy, so the skin in use stays unchanged until ApplySkin is given the
    // new one.
    Skin skin = middle.SkinInUse() ? *middle.SkinInUse() : Skin{};
    edit(skin);
    middle.ApplySkin(std::make_shared<const Skin>(std::move(skin)));
}

void Open(TfrmMiddle &middle, const QString &path)
{
    middle.FileDrop1->Files() = QStringList{path};
    middle.FileDrop1Drop();
    // A timeout is reported with the path but does not end the test.
    EXPECT_TRUE(WaitForPicture(middle)) << path.toStdString();
}

} // namespace orrelin::test

// Stands outside the test namespace because GoogleTest finds PrintTo through the namespace of the
// printed type, and QString is in the global one.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
