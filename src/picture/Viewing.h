// SPDX-License-Identifier: MIT
#pragma once

#include "picture/FileStamp.h"
#include "picture/FolderList.h"
#include "picture/Halves.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace orrelin {

class PictureAhead;
class PictureLoad;

// How the path to a picture is set up: the folder stepped through before any picture is asked
// for, and what PictureAhead needs.
struct ViewingOptions {
    QString Folder;
    // How long a file must stand unchanged, by Clock, before a decode of it is kept for later.
    std::chrono::nanoseconds Settle = SettleTime;
    // The bytes of pictures decoded ahead held at most; 0 for PictureAhead's default.
    qint64 AheadBytes = 0;
    WallClock Clock = SystemWallClock;
    // How a picture decoded ahead is checked against its file as it is handed over; none for
    // FileStamp::Of.
    StampReader Stamps;
};

// The way from a path to a picture on the screen: the folder list stepped through, the pictures
// given on the command line, the opening and full decodes of the picture asked for, the decodes
// ahead of its neighbours and the stamps of their files. It watches the shown file: rewritten,
// it is decoded anew and shown in place; gone, the window is told. It tells its window what to
// show by signals, on the owner's thread, and never waits for a decode unless asked to.
class Viewing : public QObject {
    Q_OBJECT

public:
    explicit Viewing(ViewingOptions options, QObject *parent = nullptr);
    ~Viewing() override;

    // The size a picture of a given size is shown at, asked anew for every decode: the window's
    // look may have changed since the last.
    std::function<std::function<QSize(QSize)>()> ShownSizeNow;

    // The folder stepped through; starts in ViewingOptions::Folder.
    FolderList FileListBox1;

    // Opens path, or the first picture that can be read of the folder it names. Ends stepping
    // through pictures given together.
    void Open(const QString &path);
    // Opens the first of several pictures given together (the command line), absolute; stepping
    // then goes through them in their order while one of them is asked for.
    void OpenGiven(const QStringList &paths);
    // The next (+1) or previous (-1) picture from the one asked for last, wrapping round; a file
    // that cannot be read is passed over, up to where stepping began.
    void Step(int direction);
    // The first or last picture of the folder of the picture asked for last.
    void First();
    void Last();
    // Abandons every decode and forgets the picture shown: the window shows none now.
    void Close();

    // Waits at most timeout for the first decode of the picture asked for, and shows it when it
    // is done; whether it was. Only for start-up, before the window shows.
    bool WaitForFirst(std::chrono::milliseconds timeout);
    // Whether a picture asked for is still decoding.
    [[nodiscard]] bool IsOpening() const;
    // The picture asked for last: the one decoding, else the one shown.
    [[nodiscard]] QString WantedPath() const { return AskedPath.isEmpty() ? ShownPath : AskedPath; }
    [[nodiscard]] const QString &Shown() const { return ShownPath; }
    // The pictures given together that stepping goes through; empty when it goes through a folder.
    [[nodiscard]] const QStringList &Given() const { return GivenFiles; }
    // Whether the shown picture is a reduced copy whose full decode is still to be joined.
    [[nodiscard]] bool FullPending() const { return FullLoad != nullptr; }

    // Hands the full picture over in place of the reduced copy shown first (ShowFull), waiting
    // for the decode of the shown file if need be; nothing to do otherwise.
    void JoinFull();
    // The shown picture has been painted: its full decode may begin, and its neighbours are
    // decoded a moment later.
    void Painted();
    // Starts decoding the shown picture's neighbours, two each way.
    void DecodeNeighboursAhead();
    [[nodiscard]] PictureAhead &NeighboursAhead() const { return *Ahead; }
    // Takes back the picture being left, as it was shown (see Leaving).
    void Keep(PictureWithHalves picture);

    // The picture shown after path is removed: the next in its folder, or the previous when it
    // is the last; empty when none is left. Asked before the removal.
    [[nodiscard]] QString NeighbourOf(const QString &path);
    // The folder changed by the program itself: read again at the next step.
    void FolderChanged() { FileListBox1.Forget(); }
    // The program itself renamed the file at from to to: stepping, the pictures given together
    // and the watch on the shown file follow the new name.
    void Renamed(const QString &from, const QString &to);
    // Whether a change of the shown file is still to be looked at, or its new picture decoded.
    [[nodiscard]] bool Reloading() const;
    // Whether the shown file was rewritten but did not decode, and waits to be tried again at its
    // next change or once it has stood still, the picture shown staying meanwhile.
    [[nodiscard]] bool ReloadWaits() const;

Q_SIGNALS:
    // Show picture, decoded from path, in place of the one shown; size is the picture's own, also
    // when picture is a reduced copy.
    void Show(const QString &path, const PictureWithHalves &picture, QSize size);
    // The full picture in place of the reduced copy shown; a null picture when its decode failed,
    // and the reduced copy stays.
    void ShowFull(const PictureWithHalves &full);
    // A picture is asked for: whatever was said before gives way to it.
    void Asked(const QString &path);
    // A picture asked for cannot be shown; text says why. The shown picture stays.
    void Failed(const QString &text);
    // The folder to step through cannot be read.
    void FolderFailed(const QString &text);
    // The picture shown, whose cache key was key as decoded, is being left: Keep takes it back
    // for a step back while it is still that picture.
    void Leaving(qint64 key);
    // The shown file, path, was rewritten: its new picture, in full, with its own size. A file
    // that does not decode while it may still be being written changes nothing until it does;
    // one that has stood still for the settle time is reported by Failed, the picture staying.
    void Reloaded(const QString &path, const PictureWithHalves &picture, QSize size);
    // The shown file, path, has gone (deleted or moved away); its picture stays shown, and the
    // next step goes on from the place it had.
    void ShownRemoved(const QString &path);

private:
    void OpenFileOrFolder(const QString &path);
    void OpenPicture(const QString &path, int step);
    void StepFrom(int direction, bool fromOutside);
    void OpeningDecoded();
    // stamp is the file's as decoded; keep says whether the picture may be kept for a step back.
    void ShowOpened(const QString &path, const PictureWithHalves &picture, QSize size,
                    const std::optional<FileStamp> &stamp, bool keep, int step,
                    std::unique_ptr<PictureLoad> full);
    // The picture a step in direction leads to from the file from: among GivenFiles when from
    // is one, else in from's folder. Empty when there is none; a folder that cannot be read is
    // reported when report is set.
    [[nodiscard]] QString SteppedPath(const QString &from, int direction, bool report);
    [[nodiscard]] std::function<QSize(QSize)> ShownSize() const;
    // The watch on the shown file, whose stamp is now stamp: its folder, and the file itself while
    // it is there, on the file that bears its name now.
    void WatchShownFile(const std::optional<FileStamp> &stamp);
    void ShownFileTouched();
    void CheckShownFile();
    void ReloadDecoded();
    void ReloadFullDecoded();
    void ReloadFailed(const QString &text, const std::optional<FileStamp> &stamp);
    void ShowReloaded(const PictureWithHalves &picture, QSize size, const std::optional<FileStamp> &stamp);

    const std::chrono::nanoseconds Settle;
    const WallClock Clock;
    std::unique_ptr<PictureAhead> Ahead;
    std::unique_ptr<PictureLoad> Opening;  // the picture asked for, while its first decode runs
    std::unique_ptr<PictureLoad> FullLoad; // the shown picture's full decode, while it shows reduced
    QStringList GivenFiles;
    QString ShownPath;
    QString AskedPath;                   // the picture asked for last, shown or not
    QString AwaitedAhead;                // asked for while its decode ahead was under way
    QString StepOrigin;                  // where passing over unreadable files stops: round to the start
    int OpeningStep = 0;                 // the step that led to the picture decoding, 0 for none
    int ShownStep = 0;                   // the step that led to the picture shown, 0 for none
    std::int64_t OpeningAsked = 0;       // by Clock, when the picture decoding was asked for
    std::optional<FileStamp> ShownStamp; // the same for the picture shown; none: not to be kept
    qint64 ShownKey = 0;                 // the shown picture's cache key as decoded
    bool NeighboursDue = false;          // a new picture is shown; its neighbours are decoded after its paint
    static constexpr int NeighboursDelayMs = 250;
    static constexpr int StepNeighboursDelayMs = 40;

    QFileSystemWatcher *ShownWatcher = nullptr;
    QString WatchedPath;
    std::uint64_t WatchedInode = 0;          // the file the watch holds; 0 while none is there
    std::optional<FileStamp> ShownFileStamp; // the shown file as its picture was decoded
    std::optional<FileStamp> LastSeenStamp;  // the shown file as last looked at
    bool ShownGone = false;                  // reported gone, and not back since
    QTimer ShownCheck;                       // a burst of changes is looked at once
    QElapsedTimer BurstBegan;
    QTimer ShownPoll;                     // where the watch hears nothing
    QTimer SettledCheck;                  // a failed decode is tried again once its file stands still
    std::unique_ptr<PictureLoad> Reload;  // the shown file's new picture, while it decodes
    std::optional<FileStamp> ReloadFrom;  // the file as it was when that decode was asked for
    std::int64_t ReloadAsked = 0;         // by Clock
    QSize ReloadSize;                     // the picture's own size, while its full decode runs
    std::optional<FileStamp> ReloadStamp; // the file as that decode opened it
    std::optional<FileStamp> FailedStamp; // the state of the file that did not decode
    bool FailureReported = false;
    // A writer's burst is looked at once it pauses for ChangeQuietMs, and never later than
    // ChangeLatestMs after it began: the new picture shows within a second.
    static constexpr int ChangeQuietMs = 150;
    static constexpr int ChangeLatestMs = 600;
    static constexpr int PollMs = 1000;
};

} // namespace orrelin
