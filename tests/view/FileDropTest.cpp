// SPDX-License-Identifier: MIT
#include "view/FileDrop.h"

#include "ViewTestSupport.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace orrelin {
namespace {

// Checks how a TFileDrop takes in files dropped on a widget, using drag and drop events made in
// the test instead of a real drag. URLs are wrapped in mime data, DropOn sends a drag enter and,
// if that was accepted, a drop. The fixture's OnDrop handler copies what the component holds at
// that moment into SeenFiles and SeenCount. A drop control has to be set before a drop can arrive,
// and the tests compare the copies, the number of drops and the widgets' acceptDrops flags.
std::unique_ptr<QMimeData> Carrying(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// fromLocalFile escapes characters such as # and %, so they stay part of the name and do not start
// a fragment or an escape.
QList<QUrl> LocalFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

// Drags data over target and drops it there, as the file manager does; whether the drop was
// taken. Qt hands a drop only to the widget that accepted the drag on entering.
bool DropOn(QWidget &target, const QMimeData &data)
{
    // The events keep only a pointer to data, so it must live until this function returns.
    // sendEvent delivers at once, which means OnDrop has already run when the caller looks at the
    // results.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

class FileDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Component->OnDrop = [this](QObject *sender) {
            // Counted, not just noted, so a handler that runs once per file or twice per drop
            // gives a wrong number.
            ++Drops;
            EXPECT_EQ(sender, Component);
            // What the handler sees: every name is in by the time it runs.
            SeenFiles = Component->Files();
            SeenCount = Component->FileCount();
        };
    }

    // Owner has to be declared before the panels, which are its children: members are destroyed in
    // reverse order, so each panel leaves Owner's child list before Owner would delete it.
    QWidget Owner;
    QWidget Panel{&Owner};
    QWidget OtherPanel{&Owner};
    TFileDrop *Component = new TFileDrop(&Owner);
    int Drops = 0;
    QStringList SeenFiles;
    // Starts at a count no drop can give, so a handler that never ran is not mistaken for one that
    // saw no files.
    int SeenCount = -1;
};

TEST_F(FileDropTest, ThreeFilesArriveInOrderBeforeOneOnDrop)
{
    Component->SetDropControl(&Panel);
    // Out of alphabetical order, from two folders and with a space in one name, so sorting,
    // grouping or splitting at spaces would change the result.
    const QStringList paths = {QStringLiteral("/pictures/c.png"), QStringLiteral("/pictures/a.jpg"),
                               QStringLiteral("/other/b b.gif")};
    const auto data = Carrying(LocalFiles(paths));
    EXPECT_TRUE(DropOn(Panel, *data));
    EXPECT_EQ(Drops, 1);
    EXPECT_EQ(SeenFiles, paths);
    EXPECT_EQ(SeenCount, 3);
}

TEST_F(FileDropTest, LongAndUnusualNamesArriveWhole)
{
    Component->SetDropControl(&Panel);
    QTemporaryDir dir;
    // 196 letters and the four characters of ".png" make a name of 200, which is the size checked
    // below for the part after the last slash.
    const QString longName = dir.filePath(QString(196, u'n') + QStringLiteral(".png"));
    // The %20 is literally part of this name, and so are the colon, the backslash and the #.
    // Decoding once too often would turn %20 into a space.
    const QString unusual = dir.filePath(QStringLiteral("été:back\\slash #1%20.jpg"));
    const auto data = Carrying(LocalFiles({longName, unusual}));
    ASSERT_TRUE(DropOn(Panel, *data));
    ASSERT_EQ(SeenFiles.size(), 2);
    EXPECT_EQ(SeenFiles[0], longName);
    EXPECT_EQ(SeenFiles[0].section(u'/', -1).size(), 200);
    EXPECT_EQ(SeenFiles[1], unusual);
}

TEST_F(FileDropTest, ANameInBytesThatAreNoUtf8ArrivesByThoseBytes)
{
    Component->SetDropControl(&Panel);
    // A file manager percent-encodes the bytes of the name (Latin-1 "é" alone here).
    const auto data = Carrying({QUrl::fromEncoded(QByteArrayLiteral("file:///pictures/caf%E9.png"))});
    ASSERT_TRUE(DropOn(Panel, *data));
    ASSERT_EQ(SeenFiles.size(), 1);
    // Compared as bytes: 0xE9 followed by a dot is no valid UTF-8, so a plain decoding would put a
    // replacement character there and lose the byte.
    EXPECT_EQ(PathBytes(SeenFiles[0]), QByteArrayLiteral("/pictures/caf\xE9.png"));
}

TEST_F(FileDropTest, DragsWithoutLocalFilesAreRefused)
{
    Component->SetDropControl(&Panel);
    // Put in beforehand, so that a refused drag which emptied or replaced the list would show at
    // the end.
    Component->Files() = QStringList{QStringLiteral("/kept.png")};
    auto text = std::make_unique<QMimeData>();
    // Text that reads like a path is still no URL, and must not be taken for a file.
    text->setText(QStringLiteral("/looks/like/a/path.png"));
    const auto remote = Carrying({QUrl(QStringLiteral("https://example.org/a.png"))});
    const auto none = Carrying({});
    for (const QMimeData *data : {text.get(), remote.get(), none.get()})
        EXPECT_FALSE(DropOn(Panel, *data));
    EXPECT_EQ(Drops, 0);
    EXPECT_EQ(Component->Files(), QStringList{QStringLiteral("/kept.png")});
    // Files holds one entry here but the count is 0, as it tells what the last drop brought and
    // not how long the list is.
    EXPECT_EQ(Component->FileCount(), 0);
}

TEST_F(FileDropTest, OnlyTheLocalFilesOfAMixedDragAreTaken)
{
    Component->SetDropControl(&Panel);
    const auto data = Carrying({QUrl(QStringLiteral("https://example.org/a.png")),
                                QUrl::fromLocalFile(QStringLiteral("/pictures/b.png"))});
    EXPECT_TRUE(DropOn(Panel, *data));
    EXPECT_EQ(SeenFiles, QStringList{QStringLiteral("/pictures/b.png")});
    // Counts the files taken, not the two URLs dragged.
    EXPECT_EQ(SeenCount, 1);
}

TEST_F(FileDropTest, EachDropReplacesFilesAndFileCountIgnoresOthersChanges)
{
    Component->SetDropControl(&Panel);
    ASSERT_TRUE(DropOn(Panel, *Carrying(LocalFiles({QStringLiteral("/a.png"), QStringLiteral("/b.png")}))));
    // Files gives the list itself, so others can change it. It now has one entry, while FileCount
    // still says 2 from the drop.
    Component->Files().clear();
    Component->Files().append(QStringLiteral("/from/the/dialog.png"));
    EXPECT_EQ(Component->FileCount(), 2);
    ASSERT_TRUE(DropOn(Panel, *Carrying(LocalFiles({QStringLiteral("/c.png")}))));
    // The entry added by hand is gone as well: a drop replaces the list and does not append to it.
    EXPECT_EQ(Component->Files(), QStringList{QStringLiteral("/c.png")});
    EXPECT_EQ(Component->FileCount(), 1);
}

TEST_F(FileDropTest, EnableDropTakesEffectOnlyWithAControl)
{
    // With no control there is nothing to accept drops, so the request leaves EnableDrop false.
    Component->SetEnableDrop(true);
    EXPECT_FALSE(Component->EnableDrop());

    // Setting a control turns acceptance on, whatever EnableDrop said before.
    Component->SetDropControl(&Panel);
    EXPECT_TRUE(Component->EnableDrop());
    EXPECT_TRUE(Panel.acceptDrops());

    // Off keeps the hook: on again needs no new control.
    const auto data = Carrying(LocalFiles({QStringLiteral("/a.png")}));
    Component->SetEnableDrop(false);
    EXPECT_FALSE(Panel.acceptDrops());
    EXPECT_FALSE(DropOn(Panel, *data));
    Component->SetEnableDrop(true);
    EXPECT_TRUE(DropOn(Panel, *data));
    EXPECT_EQ(Drops, 1);
}

TEST_F(FileDropTest, DropControlMovesTheHookAndSettingItAgainHooksOnce)
{
    const auto data = Carrying(LocalFiles({QStringLiteral("/a.png")}));
    Component->SetDropControl(&Panel);
    // The same control a second time: one drop must still call OnDrop once, giving 1 and not 2.
    Component->SetDropControl(&Panel);
    EXPECT_TRUE(DropOn(Panel, *data));
    EXPECT_EQ(Drops, 1);

    Component->SetDropControl(&OtherPanel);
    EXPECT_EQ(Component->DropControl(), &OtherPanel);
    EXPECT_FALSE(Panel.acceptDrops());
    EXPECT_FALSE(DropOn(Panel, *data));
    EXPECT_TRUE(OtherPanel.acceptDrops());
    EXPECT_TRUE(DropOn(OtherPanel, *data));
    EXPECT_EQ(Drops, 2);

    // Null lets go of the control without taking another, and turns EnableDrop off with it.
    Component->SetDropControl(nullptr);
    EXPECT_FALSE(Component->EnableDrop());
    EXPECT_FALSE(OtherPanel.acceptDrops());
    EXPECT_FALSE(DropOn(OtherPanel, *data));
    EXPECT_EQ(Drops, 2);
}

TEST_F(FileDropTest, OutlivesItsControlAndReleasesItOnDestruction)
{
    auto *doomed = new QWidget(&Owner);
    Component->SetDropControl(doomed);
    // The control goes while still hooked. The component has to forget it, or the next
    // SetDropControl would work on a deleted widget.
    delete doomed;
    EXPECT_EQ(Component->DropControl(), nullptr);

    Component->SetDropControl(&Panel);
    // Component dangles from here on, so nothing below may use it. The panel outlives it and must
    // no longer accept drops.
    delete Component;
    EXPECT_FALSE(Panel.acceptDrops());
    EXPECT_FALSE(DropOn(Panel, *Carrying(LocalFiles({QStringLiteral("/a.png")}))));
}

} // namespace
} // namespace orrelin
