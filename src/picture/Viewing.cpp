// SPDX-License-Identifier: MIT
#include "picture/Viewing.h"

#include "picture/PanelMessage.h"
#include "picture/PictureAhead.h"
#include "picture/PictureLoad.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace orrelin {

Viewing::Viewing(ViewingOptions options, QObject *parent)
    : QObject(parent), FileListBox1(options.Folder), Settle(options.Settle), Clock(std::move(options.Clock)),
      Ahead(std::make_unique<PictureAhead>(
          options.AheadBytes > 0 ? options.AheadBytes : PictureAhead::DefaultByteLimit(), Settle, Clock))
{
    if (options.Stamps)
        Ahead->Stamps = std::move(options.Stamps);
    connect(Ahead.get(), &PictureAhead::Ready, this, [this](const QString &path) {
        if (path == AwaitedAhead)
            OpenPicture(path, OpeningStep);
    });
    ShownCheck.setSingleShot(true);
    connect(&ShownCheck, &QTimer::timeout, this, &Viewing::CheckShownFile);
    ShownPoll.setInterval(PollMs);
    connect(&ShownPoll, &QTimer::timeout, this, [this] {
        if (!ShownPath.isEmpty() && FileStamp::Of(ShownPath) != LastSeenStamp)
            ShownFileTouched();
    });
    SettledCheck.setSingleShot(true);
    connect(&SettledCheck, &QTimer::timeout, this, &Viewing::CheckShownFile);
}

Viewing::~Viewing()
{
    // Decodes under way run on to their end unwatched; nothing is told any more.
    Opening.reset();
    FullLoad.reset();
    Reload.reset();
}

std::function<QSize(QSize)> Viewing::ShownSize() const
{
    return ShownSizeNow ? ShownSizeNow() : std::function<QSize(QSize)>([](QSize full) { return full; });
}

void Viewing::Open(const QString &path)
{
    GivenFiles.clear();
    OpenFileOrFolder(path);
}

void Viewing::OpenGiven(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    GivenFiles = paths.size() > 1 ? paths : QStringList();
    OpenFileOrFolder(paths.front());
}

void Viewing::OpenFileOrFolder(const QString &given)
{
    // "pics/" names the folder as "pics" does, and its name is what a message shows.
    const QString path = QDir::cleanPath(given);
    if (KindOf(path) == PathKind::Folder) {
        if (!FileListBox1.SetDirectory(path) || FileListBox1.Items().isEmpty()) {
            Q_EMIT Failed(QStringLiteral("Cannot open %1: no pictures in it")
                              .arg(PathForDisplay(QFileInfo(path).fileName())));
            return;
        }
        FileListBox1.ItemIndex = 0;
        StepOrigin = FileListBox1.FileName();
        OpenPicture(StepOrigin, +1);
        return;
    }
    OpenPicture(path, 0);
}

void Viewing::Step(int direction)
{
    StepFrom(direction, false);
}

void Viewing::First()
{
    StepFrom(+1, true);
}

void Viewing::Last()
{
    StepFrom(-1, true);
}

void Viewing::StepFrom(int direction, bool fromOutside)
{
    // From the picture asked for last, so that stepping past a slow one does not wait for it.
    const QString wanted = WantedPath();
    // The folder alone names no picture: the step lands on the first or the last.
    const QString from = fromOutside && !wanted.isEmpty() ? SplitPicturePath(wanted).Folder + u'/' : wanted;
    const QString next = SteppedPath(from, direction, true);
    // With nothing to step to, the shown picture stays rather than giving way to an empty one.
    if (next.isEmpty())
        return;
    StepOrigin = ShownPath.isEmpty() ? next : ShownPath;
    OpenPicture(next, direction);
}

void Viewing::Close()
{
    Opening.reset();
    AwaitedAhead.clear();
    FullLoad.reset();
    AskedPath.clear();
    ShownPath.clear();
    ShownStamp.reset();
    NeighboursDue = false;
    Reload.reset();
    ShownFileStamp.reset();
    ShownCheck.stop();
    SettledCheck.stop();
    WatchShownFile(std::nullopt);
}

bool Viewing::IsOpening() const
{
    return Opening != nullptr || !AwaitedAhead.isEmpty();
}

bool Viewing::WaitForFirst(std::chrono::milliseconds timeout)
{
    if (!Opening || !Opening->WaitForFirst(timeout))
        return false;
    OpeningDecoded();
    return true;
}

void Viewing::OpenPicture(const QString &path, int step)
{
    // Whatever was asked for before is abandoned: its picture would come too late. So is a new
    // picture of the file being left.
    Opening.reset();
    AwaitedAhead.clear();
    Reload.reset();
    AskedPath = path;
    OpeningStep = step;
    Q_EMIT Asked(path);
    // Being decoded ahead already: a second decode beside it would only slow both, most of all
    // for someone stepping quickly.
    if (Ahead->Decoding(path)) {
        AwaitedAhead = path;
        return;
    }
    std::optional<FileStamp> found;
    if (std::optional<PictureWithHalves> ready = Ahead->Take(path, &found)) {
        const QSize size = ready->Picture.size();
        ShowOpened(path, *ready, size, found, true, step, nullptr);
        return;
    }
    // The decode takes the file's stamp as it opens it, so that a change made while it runs
    // shows as a change; a file changed a moment before it was asked for may still be being
    // written, and is not kept for a step back.
    OpeningAsked = Clock();
    Opening = std::make_unique<PictureLoad>(path, ShownSize());
    connect(Opening.get(), &PictureLoad::FirstDecoded, this, &Viewing::OpeningDecoded);
}

void Viewing::OpeningDecoded()
{
    if (!Opening || !Opening->FirstReady())
        return;
    std::unique_ptr<PictureLoad> load = std::move(Opening);
    disconnect(load.get(), &PictureLoad::FirstDecoded, this, nullptr);
    PicturePreview first = load->TakeFirst();
    if (first.Failure != OpenFailure::None || first.Picture.isNull()) {
        // A step passes over what cannot be read, until it comes round to where it began.
        if (OpeningStep != 0) {
            const QString next = SteppedPath(load->Path(), OpeningStep, false);
            if (!next.isEmpty() && next != StepOrigin && next != load->Path()) {
                OpenPicture(next, OpeningStep);
                return;
            }
        }
        const OpenFailure failure = first.Failure != OpenFailure::None ? first.Failure : OpenFailure::Damaged;
        // The next step goes from the picture still shown; with none shown, from where the
        // failed file stands in its folder.
        if (!ShownPath.isEmpty())
            AskedPath.clear();
        Q_EMIT Failed(
            OpenFailureMessage(PathForDisplay(QFileInfo(load->Path()).fileName()), failure, first.FullSize));
        // The picture shown stays: a change of its file meanwhile was not looked at.
        if (!ShownPath.isEmpty())
            ShownFileTouched();
        return;
    }
    const bool keep = first.Stamp && first.Stamp->Settled(Settle, OpeningAsked);
    // The picture's own size, not the reduced copy's: the window is the same either way.
    const QString path = load->Path();
    ShowOpened(path, {std::move(first.Picture), std::move(first.Halves)}, first.FullSize, first.Stamp, keep,
               OpeningStep, first.Reduced ? std::move(load) : nullptr);
}

void Viewing::ShowOpened(const QString &path, const PictureWithHalves &picture, QSize size,
                         const std::optional<FileStamp> &stamp, bool keep, int step,
                         std::unique_ptr<PictureLoad> full)
{
    // Only the picture as decoded: not a reduced copy, and the window checks that it is not
    // an animation's frame or turned, mirrored or cropped since.
    if (!ShownPath.isEmpty() && !FullLoad && ShownStamp)
        Q_EMIT Leaving(ShownKey);
    // The full decode of the picture being left is abandoned. The new one's is in place before
    // the window is told: a reduced copy is laid out at the picture's own size.
    FullLoad = std::move(full);
    if (FullLoad)
        connect(FullLoad.get(), &PictureLoad::FullDecoded, this, &Viewing::JoinFull);
    AskedPath = path;
    ShownPath = path;
    ShownStep = step;
    ShownStamp = keep ? stamp : std::nullopt;
    ShownKey = picture.Picture.cacheKey();
    NeighboursDue = true;
    ShownFileStamp = stamp ? stamp : FileStamp::Of(path);
    LastSeenStamp = ShownFileStamp;
    ShownGone = false;
    FailedStamp.reset();
    FailureReported = false;
    SettledCheck.stop();
    WatchShownFile(ShownFileStamp);
    Q_EMIT Show(path, picture, size);
}

void Viewing::Keep(PictureWithHalves picture)
{
    if (ShownPath.isEmpty() || FullLoad || !ShownStamp || picture.Picture.cacheKey() != ShownKey)
        return;
    Ahead->Keep(ShownPath, std::move(picture), *ShownStamp);
}

void Viewing::JoinFull()
{
    if (!FullLoad)
        return;
    const std::unique_ptr<PictureLoad> load = std::move(FullLoad);
    // A full decode that fails after the reduced one did leaves the reduced copy shown.
    PictureWithHalves full = load->TakeFull();
    if (!full.Picture.isNull())
        ShownKey = full.Picture.cacheKey();
    Q_EMIT ShowFull(full);
}

void Viewing::Painted()
{
    // Not before: a new picture's first paint owes nothing to its neighbours, nor to the full
    // decode of a picture shown reduced at first.
    if (FullLoad)
        FullLoad->Continue();
    // A moment later still: the paint has yet to reach the screen through the X server and the
    // compositor, which share the processor with the decoding thread. A step's paint is small
    // news next to start-up's, and someone stepping quickly needs the next picture soon.
    if (NeighboursDue) {
        NeighboursDue = false;
        QTimer::singleShot(ShownStep != 0 ? StepNeighboursDelayMs : NeighboursDelayMs, this,
                           &Viewing::DecodeNeighboursAhead);
    }
}

QString Viewing::SteppedPath(const QString &from, int direction, bool report)
{
    if (const qsizetype given = GivenFiles.indexOf(from); given >= 0)
        return GivenFiles[SteppedIndex(int(given), int(GivenFiles.size()), direction)];
    const PathParts parts = SplitPicturePath(from);
    const QString folder = parts.Folder.isEmpty() ? FileListBox1.Directory() : parts.Folder;
    if (!FileListBox1.SetDirectory(folder)) {
        if (report)
            Q_EMIT FolderFailed(QStringLiteral("The folder %1 cannot be read.").arg(PathForDisplay(folder)));
        return {};
    }
    const QStringList &names = FileListBox1.Items();
    const int index = IndexOfName(names, parts.Name);
    // A file gone from the folder steps on from the place it had.
    FileListBox1.ItemIndex = index < 0 && !parts.Name.isEmpty()
                                 ? SteppedIndexFromGone(names, parts.Name, direction)
                                 : SteppedIndex(index, int(names.size()), direction);
    return FileListBox1.FileName();
}

void Viewing::DecodeNeighboursAhead()
{
    if (ShownPath.isEmpty()) {
        Ahead->Want({});
        return;
    }
    // The way the user is stepping, two deep, then one back; onward when they have not
    // stepped: people step forward more often than back.
    const int onward = ShownStep < 0 ? -1 : +1;
    const QString next = SteppedPath(ShownPath, onward, false);
    const QString previous = SteppedPath(ShownPath, -onward, false);
    const QString afterNext = next.isEmpty() ? QString() : SteppedPath(next, onward, false);
    const QString beforePrevious = previous.isEmpty() ? QString() : SteppedPath(previous, -onward, false);
    const QStringList order = ShownStep != 0 ? QStringList{next, afterNext, previous, beforePrevious}
                                             : QStringList{next, previous, afterNext, beforePrevious};
    QStringList wanted;
    for (const QString &path : order) {
        if (!path.isEmpty() && path != ShownPath && !wanted.contains(path))
            wanted.append(path);
    }
    Ahead->Want(wanted, ShownSize());
}

QString Viewing::NeighbourOf(const QString &path)
{
    const PathParts parts = SplitPicturePath(path);
    // Chosen from the folder as it is before the removal: the next picture, or the one before
    // when path is the last.
    if (parts.Folder.isEmpty() || !FileListBox1.SetDirectory(parts.Folder))
        return {};
    const QStringList &names = FileListBox1.Items();
    const int index = IndexOfName(names, parts.Name);
    const int count = int(names.size());
    const int next = index < 0 ? 0 : (index + 1 < count ? index + 1 : index - 1);
    return next >= 0 && next < count && next != index ? FileListBox1.PathOf(next) : QString();
}

void Viewing::Renamed(const QString &from, const QString &to)
{
    const auto follow = [&](QString &path) {
        if (path == from)
            path = to;
    };
    follow(ShownPath);
    follow(AskedPath);
    follow(StepOrigin);
    for (QString &given : GivenFiles)
        follow(given);
    FileListBox1.Forget();
    if (ShownPath != to)
        return;
    // A rename sets the file's change time alone: its picture is the one shown.
    const std::optional<FileStamp> now = FileStamp::Of(to);
    if (now && ShownFileStamp && now->Device == ShownFileStamp->Device &&
        now->Inode == ShownFileStamp->Inode && now->Size == ShownFileStamp->Size &&
        now->Modified == ShownFileStamp->Modified) {
        if (ShownStamp == ShownFileStamp)
            ShownStamp = now;
        ShownFileStamp = now;
        LastSeenStamp = now;
    }
    WatchShownFile(now);
    // A decode of the old name may have lost its file.
    if (Reload) {
        Reload.reset();
        ShownFileTouched();
    }
}

bool Viewing::Reloading() const
{
    return Reload != nullptr || ShownCheck.isActive();
}

bool Viewing::ReloadWaits() const
{
    return FailedStamp.has_value() && !FailureReported && !Reloading();
}

void Viewing::WatchShownFile(const std::optional<FileStamp> &stamp)
{
    // Besides the watch, the file is looked at once a second: Qt's watcher cannot hold a name
    // that is no UTF-8, hears nothing on a network file system, and falls back to comparing
    // times and sizes once the system's watches run out.
    if (ShownPath.isEmpty())
        ShownPoll.stop();
    else if (!ShownPoll.isActive())
        ShownPoll.start();
    const std::uint64_t inode = stamp ? stamp->Inode : 0;
    const bool watchable = !ShownPath.isEmpty() && NameableByQt(ShownPath);
    // An editor writes a new file and renames it over the old one: the watch on the old file
    // would hear nothing more.
    if (WatchedPath == ShownPath && WatchedInode == inode &&
        (!watchable || inode == 0 || (ShownWatcher && ShownWatcher->files().contains(ShownPath))))
        return;
    if (ShownWatcher) {
        if (const QStringList watched = ShownWatcher->files() + ShownWatcher->directories();
            !watched.isEmpty())
            ShownWatcher->removePaths(watched);
    }
    WatchedPath = ShownPath;
    WatchedInode = inode;
    if (!watchable)
        return;
    // Made at the first picture: a watcher holds one of the system's few inotify instances.
    if (!ShownWatcher) {
        ShownWatcher = new QFileSystemWatcher(this);
        connect(ShownWatcher, &QFileSystemWatcher::fileChanged, this, &Viewing::ShownFileTouched);
        connect(ShownWatcher, &QFileSystemWatcher::directoryChanged, this, &Viewing::ShownFileTouched);
    }
    // The folder tells of a file renamed over the shown one, or made again after it went.
    if (const QString folder = SplitPicturePath(ShownPath).Folder; !folder.isEmpty())
        ShownWatcher->addPath(folder);
    if (inode != 0)
        ShownWatcher->addPath(ShownPath);
}

void Viewing::ShownFileTouched()
{
    if (!ShownCheck.isActive())
        BurstBegan.start();
    ShownCheck.start(int(std::clamp<qint64>(ChangeLatestMs - BurstBegan.elapsed(), 0, ChangeQuietMs)));
}

void Viewing::CheckShownFile()
{
    // A picture being left is looked after no more; the one asked for is watched once it shows.
    if (ShownPath.isEmpty() || IsOpening())
        return;
    bool regular = false;
    const std::optional<FileStamp> now = FileStamp::Of(ShownPath, &regular);
    LastSeenStamp = now;
    WatchShownFile(regular ? now : std::nullopt);
    if (!now || !regular) {
        Reload.reset();
        SettledCheck.stop();
        if (!ShownGone) {
            ShownGone = true;
            ShownFileStamp.reset();
            FileListBox1.Forget();
            Q_EMIT ShownRemoved(ShownPath);
        }
        return;
    }
    if (!ShownGone && now == ShownFileStamp)
        return;
    if (Reload && now == ReloadFrom)
        return;
    // The same state of the file did not decode before: only its standing still changes that.
    if (now == FailedStamp && (FailureReported || !now->Settled(Settle, Clock())))
        return;
    ReloadFrom = now;
    ReloadAsked = Clock();
    Reload = std::make_unique<PictureLoad>(ShownPath, ShownSize());
    connect(Reload.get(), &PictureLoad::FirstDecoded, this, &Viewing::ReloadDecoded);
}

void Viewing::ReloadDecoded()
{
    if (!Reload || !Reload->FirstReady())
        return;
    PicturePreview first = Reload->TakeFirst();
    if (first.Failure != OpenFailure::None || first.Picture.isNull()) {
        Reload.reset();
        if (first.Failure == OpenFailure::Missing)
            return; // gone meanwhile: its watch tells
        const OpenFailure failure = first.Failure != OpenFailure::None ? first.Failure : OpenFailure::Damaged;
        ReloadFailed(
            OpenFailureMessage(PathForDisplay(QFileInfo(ShownPath).fileName()), failure, first.FullSize),
            first.Stamp ? first.Stamp : ReloadFrom);
        return;
    }
    if (first.Reduced) {
        // Shown in full only: a reduced copy under a view zoomed in would show a blur at the
        // wrong place.
        ReloadSize = first.FullSize;
        ReloadStamp = first.Stamp;
        connect(Reload.get(), &PictureLoad::FullDecoded, this, &Viewing::ReloadFullDecoded);
        Reload->Continue();
        return;
    }
    Reload.reset();
    ShowReloaded({std::move(first.Picture), std::move(first.Halves)}, first.FullSize, first.Stamp);
}

void Viewing::ReloadFullDecoded()
{
    if (!Reload || !Reload->FullReady())
        return;
    const std::unique_ptr<PictureLoad> load = std::move(Reload);
    PictureWithHalves full = load->TakeFull();
    if (full.Picture.isNull()) {
        ReloadFailed(
            OpenFailureMessage(PathForDisplay(QFileInfo(ShownPath).fileName()), OpenFailure::Damaged),
            ReloadStamp);
        return;
    }
    ShowReloaded(full, ReloadSize, ReloadStamp);
}

void Viewing::ReloadFailed(const QString &text, const std::optional<FileStamp> &stamp)
{
    FailedStamp = stamp;
    FailureReported = false;
    if (!stamp)
        return;
    // A writer still at work leaves a file that does not decode yet: the picture shown stays,
    // and the file is tried again at its next change, or once it has stood still.
    const std::int64_t still = Clock() - std::max(stamp->Modified, stamp->Changed);
    if (still < Settle.count()) {
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(std::chrono::nanoseconds(Settle.count() - still));
        SettledCheck.start(int(std::min<std::int64_t>(wait.count(), std::numeric_limits<int>::max())));
        return;
    }
    FailureReported = true;
    Q_EMIT Failed(text);
}

void Viewing::ShowReloaded(const PictureWithHalves &picture, QSize size,
                           const std::optional<FileStamp> &stamp)
{
    // The reduced copy's full decode would bring the old picture back.
    FullLoad.reset();
    ShownFileStamp = stamp ? stamp : FileStamp::Of(ShownPath);
    LastSeenStamp = ShownFileStamp;
    ShownStamp = stamp && stamp->Settled(Settle, ReloadAsked) ? stamp : std::nullopt;
    ShownKey = picture.Picture.cacheKey();
    ShownGone = false;
    FailedStamp.reset();
    FailureReported = false;
    SettledCheck.stop();
    WatchShownFile(ShownFileStamp);
    Q_EMIT Reloaded(ShownPath, picture, size);
    // Written again while it decoded: looked at anew.
    if (!ShownPath.isEmpty() && FileStamp::Of(ShownPath) != ShownFileStamp)
        ShownFileTouched();
}

} // namespace orrelin
