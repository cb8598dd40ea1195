// SPDX-License-Identifier: MIT
// What the fuzz targets share: a private scratch folder, writing an input into it, and the
// application object some readers need.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orrelin::fuzz {

// Readers report bad input through Qt's warnings; thousands a second would bury the fuzzer's own
// report and slow it down. A fatal message still ends the run.
inline const bool QuietQtMessages = [] {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
    return true;
}();

// A folder of this process alone (mode 0700), removed when the run ends. It lies in memory
// where it can: replacing a file syncs it, and a disk would make that the run's bottleneck.
inline const QString &ScratchFolder()
{
    static QTemporaryDir *const dir = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                : QDir::tempPath();
        auto *d = new QTemporaryDir(base + QStringLiteral("/orrelin-fuzz-XXXXXX"));
        if (!d->isValid()) {
            std::fprintf(stderr, "cannot make a scratch folder\n");
            std::abort();
        }
        std::atexit([] { delete dir; });
        return d;
    }();
    static const QString path = dir->path();
    return path;
}

// Replaces the file at path with the input; the folder is made when missing.
inline void WriteInput(const QString &path, const std::uint8_t *data, std::size_t size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// The offscreen application that fonts and image plugins want; made once, kept for the run.
inline void StartGuiApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *const app = new QGuiApplication(*argc, *argv);
    (void)app;
}

// Stops the run with a report libFuzzer counts as a crash: a broken promise of the code.
#define ORRELIN_FUZZ_CHECK(condition)                                                                        \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

} // namespace orrelin::fuzz
