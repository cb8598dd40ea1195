// SPDX-License-Identifier: MIT
// Stands in for a desktop's file manager on the session bus in tests. Owns
// org.freedesktop.FileManager1 and appends "METHOD URI" to the file named by its first argument
// for each URI it is asked to show. With --no-properties it answers ShowItemProperties with an
// error, as file managers without a properties window do. org.orrelin.StandIn.Quit ends it.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

class FileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    FileManager(QString recordPath, bool withProperties)
        : RecordPath(std::move(recordPath)), WithProperties(withProperties)
    {}

public Q_SLOTS:
    void ShowFolders(const QStringList &uris, const QString &)
    {
        Record(QStringLiteral("ShowFolders"), uris);
    }
    void ShowItems(const QStringList &uris, const QString &) { Record(QStringLiteral("ShowItems"), uris); }
    void ShowItemProperties(const QStringList &uris, const QString &)
    {
        if (!WithProperties) {
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("No properties window here."));
            return;
        }
        Record(QStringLiteral("ShowItemProperties"), uris);
    }

private:
    void Record(const QString &method, const QStringList &uris)
    {
        QFile file(RecordPath);
        if (!file.open(QIODevice::Append))
            return;
        for (const QString &uri : uris)
            file.write((method + u' ' + uri + u'\n').toUtf8());
    }

    QString RecordPath;
    bool WithProperties;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orrelin.StandIn")

public Q_SLOTS:
    void Quit() { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: %s RECORD-FILE [--no-properties]\n", argv[0]);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    FileManager fileManager(arguments.front(), !arguments.contains(QStringLiteral("--no-properties")));
    Control control;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(QStringLiteral("/StandIn"), &control, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1")))
        return 1;
    // Never outlive the test's bus.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    watch.start(200);
    return app.exec();
}

#include "FileManagerStandIn.moc"
