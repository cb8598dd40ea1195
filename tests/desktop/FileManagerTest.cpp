// SPDX-License-Identifier: MIT
// Runs on a private session bus (dbus-run-session with test-session-bus.conf) against a stand-in
// file manager that records what it was asked to show.
#include "desktop/FileManager.h"

#include "TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// The well-known bus name under which desktop file managers offer this interface. The tests check
// its registration and put it into the service file.
const char *const FileManagerName = "org.freedesktop.FileManager1";

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so without a bus, or with the
        // name already taken, nothing is called.
        ASSERT_TRUE(Bus.isConnected()) << "run this test under dbus-run-session";
        ASSERT_FALSE(Registered());
    }

    void TearDown() override
    {
        if (StandIn.state() != QProcess::NotRunning) {
            StandIn.terminate();
            StandIn.waitForFinished();
        }
        // The process may have ended before the bus has dropped its name, so the next test has to
        // wait for that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Registered(); }));
    }

    [[nodiscard]] bool Registered() const
    {
        return Bus.interface()->isServiceRegistered(QString::fromLatin1(FileManagerName));
    }

    void StartStandIn(const QStringList &options = {})
    {
        StandIn.start(QStringLiteral(ORRELIN_STANDIN_PATH), QStringList{RecordPath()} + options);
        // A started process has not yet claimed its name; a call made too early would find no file
        // manager. A failure here returns from this helper alone, not from the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Registered(); }));
    }

    [[nodiscard]] QString RecordPath() const { return Dir.filePath(QStringLiteral("record.txt")); }

    // A missing file reads as empty, which lets tests poll before the first call and lets an empty
    // record mean that nothing was shown.
    [[nodiscard]] QString Record() const
    {
        QFile file(RecordPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // What the file manager shows for the picture: its file URI, one line per call.
    [[nodiscard]] QString Expected(const QString &method) const
    {
        // FullyEncoded keeps the URI free of spaces: "a b" becomes a%20b and 100% becomes 100%25.
        return method + u' ' + QUrl::fromLocalFile(Picture).toString(QUrl::FullyEncoded) + u'\n';
    }

    QDBusConnection Bus = QDBusConnection::sessionBus();
    // Must come before Picture, which is written into it during initialization.
    QTemporaryDir Dir;
    QString Picture = test::WritePicture(Dir.filePath(QStringLiteral("a b $(id) 100%.png")), QSize(4, 4));
    QProcess StandIn;
};

TEST_F(FileManagerTest, WithoutAFileManagerTheFallbackRuns)
{
    bool fellBack = false;
    CallFileManager(Bus, FileManagerMethod::ShowItems, Picture, [&] { fellBack = true; });
    // Checked without waiting: with nothing to call, the fallback runs before CallFileManager
    // returns.
    EXPECT_TRUE(fellBack);
}

TEST_F(FileManagerTest, ShowItemsAndPropertiesReachTheFileManager)
{
    StartStandIn();
    bool fellBack = false;
    CallFileManager(Bus, FileManagerMethod::ShowItems, Picture, [&] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return Record() == Expected(QStringLiteral("ShowItems")); }));
    // Repeats the awaited comparison so that a timeout prints both texts.
    EXPECT_EQ(Record(), Expected(QStringLiteral("ShowItems")));
    CallFileManager(Bus, FileManagerMethod::ShowItemProperties, Picture, [&] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The record grows by one line per call, so the first line has to be still there.
        return Record() ==
               Expected(QStringLiteral("ShowItems")) + Expected(QStringLiteral("ShowItemProperties"));
    }));
    EXPECT_EQ(Record(),
              Expected(QStringLiteral("ShowItems")) + Expected(QStringLiteral("ShowItemProperties")));
    EXPECT_FALSE(fellBack);
    // Takes the first line, drops the method before the first space and decodes the URI, to show
    // that it leads back to the exact path.
    EXPECT_EQ(QUrl(Record().section(u'\n', 0, 0).section(u' ', 1)).toLocalFile(), Picture);
}

TEST_F(FileManagerTest, AnErrorAnswerRunsTheFallback)
{
    StartStandIn({QStringLiteral("--no-properties")});
    bool fellBack = false;
    CallFileManager(Bus, FileManagerMethod::ShowItemProperties, Picture, [&] { fellBack = true; });
    // The error arrives as a later answer from the bus, so unlike the case without a file manager,
    // the fallback has to be awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fellBack; }));
    EXPECT_EQ(Record(), QString());
}

TEST_F(FileManagerTest, AFileManagerThatIsNotRunningIsStarted)
{
    const QString service = QStringLiteral(ORRELIN_DBUS_SERVICE_DIR "/org.freedesktop.FileManager1.service");
    test::WriteFile(service, QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %3\n")
                                 .arg(QString::fromLatin1(FileManagerName),
                                      QStringLiteral(ORRELIN_STANDIN_PATH), RecordPath())
                                 .toUtf8());
    // Makes the bus read its service folder again, so the new file, and later its removal, takes
    // effect.
    const auto reload = [this] {
        Bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    };
    reload();

    bool fellBack = false;
    // The name is still unowned at this point, yet the fallback must not run, because the bus can
    // start the owner.
    CallFileManager(Bus, FileManagerMethod::ShowItems, Picture, [&] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return Record() == Expected(QStringLiteral("ShowItems")); }));
    EXPECT_EQ(Record(), Expected(QStringLiteral("ShowItems")));
    EXPECT_FALSE(fellBack);

    // The bus started this process, so StandIn does not control it and TearDown could not end it.
    Bus.call(QDBusMessage::createMethodCall(QString::fromLatin1(FileManagerName), QStringLiteral("/StandIn"),
                                            QStringLiteral("org.orrelin.StandIn"), QStringLiteral("Quit")));
    // Left in place, the file would let the bus start a file manager in the tests that need none.
    QFile::remove(service);
    reload();
}

} // namespace
} // namespace orrelin
