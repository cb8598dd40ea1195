// SPDX-License-Identifier: MIT
#include "picture/Animation.h"

#include "picture/ColourProfile.h"
#include "picture/Orientation.h"
#include "picture/Picture.h"
#include "picture/PictureReader.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <QThread>
#include <QtEndian>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orrelin {

int ShownDelayMs(int declaredMs)
{
    return declaredMs <= 10 ? 100 : declaredMs;
}

namespace {

bool FitsMemory(QSize size)
{
    return FitsAllocationLimit(size);
}

// A frame as loading gives a first frame: in sRGB from its embedded profile, premultiplied.
void ToShownColours(QImage &picture)
{
    if (!picture.colorSpace().iccProfile().isEmpty())
        ConvertToSrgb(picture, picture.colorSpace(), {});
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
}

// GIF, WebP and whatever else Qt's readers animate: each read gives the next frame composed.
class ReaderSource : public FrameSource {
public:
    ReaderSource(QString path, QByteArray head) : Path(std::move(path)), Head(std::move(head)) { Open(); }

    // Once it is known to animate: its frames turn upright as the first frame did.
    void FollowOrientation() { Orientation = ReadPictureFacts(Path).Orientation; }

    [[nodiscard]] bool IsAnimated() const
    {
        if (!Reader->canRead() || !Reader->supportsAnimation() || Reader->imageCount() < 2)
            return false;
        const QSize declared = Reader->size();
        return !declared.isValid() || FitsMemory(declared);
    }

    std::optional<AnimationFrame> Next() override
    {
        if (!Reader->canRead())
            return std::nullopt;
        QImage picture;
        if (!Reader->read(&picture) || picture.isNull() || !FitsMemory(picture.size()))
            return std::nullopt;
        ToShownColours(picture);
        OrientUpright(picture, Orientation);
        if (picture.format() != QImage::Format_ARGB32_Premultiplied)
            return std::nullopt;
        return AnimationFrame{picture, ShownDelayMs(Reader->nextImageDelay())};
    }

    bool Rewind() override
    {
        // Readers cannot go back in a file: a new one starts it again.
        Open();
        return Reader->canRead();
    }

    int Repeats() const override { return Loops; }

private:
    void Open()
    {
        Reader = std::make_unique<QImageReader>();
        OpenQtReader(*Reader, File, Path, Head);
        Reader->setAutoTransform(false);
        Loops = Reader->loopCount();
    }

    QString Path;
    QByteArray Head;
    int Orientation = 1;
    QFile File; // the reader's device, so outlives it
    std::unique_ptr<QImageReader> Reader;
    int Loops = 0;
};

// Animated PNG. Qt's PNG reader gives the default picture alone, so each frame is cut out of
// the file as a PNG stream of its own, decoded by Qt, and composed onto the canvas here.
class ApngSource : public FrameSource {
public:
    static std::unique_ptr<ApngSource> Open(const QString &path)
    {
        QFile file;
        // The file is kept whole; its frames are decoded one at a time from it.
        if (!OpenForReading(file, path) || file.size() > qint64(PictureAllocationLimitMB()) * 1024 * 1024 ||
            !DeclaresAnimation(file) || !file.seek(0))
            return nullptr;
        auto source = std::unique_ptr<ApngSource>(new ApngSource);
        source->Bytes = file.readAll();
        if (!source->Parse())
            return nullptr;
        source->Canvas = NewPicture(source->Size.width(), source->Size.height());
        if (source->Canvas.isNull())
            return nullptr;
        source->Orientation = ReadPictureFacts(path).Orientation;
        return source;
    }

    std::optional<AnimationFrame> Next() override
    {
        if (Index >= Frames.size())
            return std::nullopt;
        const Frame &frame = Frames[Index];
        QImage piece = QImage::fromData(StreamOf(frame), "PNG");
        if (piece.isNull() || piece.size() != frame.Rect.size())
            return std::nullopt;
        ToShownColours(piece);
        if (piece.format() != QImage::Format_ARGB32_Premultiplied)
            return std::nullopt;

        {
            QPainter painter(&Canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            if (Index > 0 && Frames[Index - 1].Dispose == DisposeBackground)
                painter.fillRect(Frames[Index - 1].Rect, Qt::transparent);
            else if (Index > 0 && Frames[Index - 1].Dispose == DisposePrevious)
                painter.drawImage(Frames[Index - 1].Rect.topLeft(), Saved);
            if (frame.Dispose == DisposePrevious)
                Saved = Canvas.copy(frame.Rect);
            if (frame.BlendOver)
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(frame.Rect.topLeft(), piece);
        }
        ++Index;
        QImage shown = Canvas;
        OrientUpright(shown, Orientation);
        return AnimationFrame{shown, frame.DelayMs};
    }

    bool Rewind() override
    {
        Index = 0;
        Canvas.fill(Qt::transparent);
        return true;
    }

    int Repeats() const override { return Plays == 0 ? -1 : int(std::min<quint32>(Plays - 1, INT_MAX)); }

private:
    enum Dispose : quint8 { DisposeNone = 0, DisposeBackground = 1, DisposePrevious = 2 };
    struct Piece {
        qsizetype Offset;
        qsizetype Size;
    };
    struct Frame {
        QRect Rect;
        int DelayMs = 100;
        quint8 Dispose = DisposeNone;
        bool BlendOver = false;
        std::vector<Piece> Data;
    };

    ApngSource() = default;

    // Whether the PNG in file declares an animation before its first image data, read chunk
    // header by chunk header: every still PNG shown comes here, and is not to be read whole.
    static bool DeclaresAnimation(QFile &file)
    {
        for (qint64 at = 8; file.seek(at);) {
            const QByteArray header = file.read(8);
            if (header.size() < 8)
                return false;
            const QByteArrayView type(header.constData() + 4, 4);
            if (type == "acTL")
                return true;
            if (type == "IDAT" || type == "IEND")
                return false;
            at += 12 + qint64(qFromBigEndian<quint32>(header.constData()));
        }
        return false;
    }

    [[nodiscard]] quint32 U32(qsizetype at) const { return qFromBigEndian<quint32>(Bytes.constData() + at); }
    [[nodiscard]] quint16 U16(qsizetype at) const { return qFromBigEndian<quint16>(Bytes.constData() + at); }

    // Reads the chunk layout; false for anything but an animation of two or more frames.
    bool Parse()
    {
        static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
        if (!Bytes.startsWith(QByteArrayView(signature, 8)))
            return false;
        bool seenData = false; // IDAT met: chunks after it are not shared by the frames
        bool animated = false;
        quint32 declaredFrames = 0;
        for (qsizetype at = 8; at + 12 <= Bytes.size();) {
            const quint32 length = U32(at);
            if (length > quint32(Bytes.size() - at - 12))
                return false;
            const QByteArrayView type(Bytes.constData() + at + 4, 4);
            const qsizetype data = at + 8;
            const qsizetype next = data + qsizetype(length) + 4;
            if (type == "IHDR") {
                if (length != 13)
                    return false;
                Header = Bytes.mid(data, 13);
                Size = QSize(int(std::min<quint32>(U32(data), INT_MAX)),
                             int(std::min<quint32>(U32(data + 4), INT_MAX)));
            } else if (type == "acTL" && !seenData && length == 8) {
                animated = true;
                declaredFrames = U32(data);
                Plays = U32(data + 4);
            } else if (type == "fcTL") {
                if (length != 26 || !ReadControl(data))
                    return false;
            } else if (type == "IDAT") {
                seenData = true;
                // The default picture is the first frame only when a frame control came before it.
                if (!Frames.empty())
                    Frames.back().Data.push_back({data, qsizetype(length)});
            } else if (type == "fdAT") {
                if (Frames.empty() || length < 4)
                    return false;
                Frames.back().Data.push_back({data + 4, qsizetype(length) - 4});
            } else if (type == "IEND") {
                break;
            } else if (!seenData) {
                Shared += Bytes.mid(at, next - at);
            }
            at = next;
        }
        if (!animated || Header.isEmpty() || !Size.isValid() || Size.isEmpty() || !FitsMemory(Size))
            return false;
        std::erase_if(Frames, [](const Frame &frame) { return frame.Data.empty(); });
        if (declaredFrames < Frames.size())
            Frames.resize(declaredFrames);
        if (Frames.size() < 2)
            return false;
        // The first frame has nothing before it to go back to.
        if (Frames.front().Dispose == DisposePrevious)
            Frames.front().Dispose = DisposeBackground;
        Frames.front().BlendOver = false;
        return true;
    }

    bool ReadControl(qsizetype data)
    {
        Frame frame;
        const quint32 width = U32(data + 4), height = U32(data + 8);
        const quint32 x = U32(data + 12), y = U32(data + 16);
        const quint16 numerator = U16(data + 20);
        const quint16 denominator = U16(data + 22);
        frame.Dispose = quint8(Bytes.at(data + 24));
        frame.BlendOver = Bytes.at(data + 25) == 1;
        if (Size.isEmpty() || width == 0 || height == 0 || frame.Dispose > DisposePrevious ||
            qint64(x) + width > Size.width() || qint64(y) + height > Size.height())
            return false;
        frame.Rect = QRect(int(x), int(y), int(width), int(height));
        frame.DelayMs = ShownDelayMs(numerator * 1000 / (denominator == 0 ? 100 : denominator));
        Frames.push_back(std::move(frame));
        return true;
    }

    static void AppendChunk(QByteArray &out, QByteArrayView type, QByteArrayView data)
    {
        const auto be32 = [&out](quint32 value) {
            const quint32 big = qToBigEndian(value);
            out.append(reinterpret_cast<const char *>(&big), 4);
        };
        be32(quint32(data.size()));
        const qsizetype start = out.size();
        out.append(type.data(), 4);
        out.append(data.data(), data.size());
        be32(Crc32(QByteArrayView(out.constData() + start, out.size() - start)));
    }

    static quint32 Crc32(QByteArrayView bytes)
    {
        static const std::array<quint32, 256> table = [] {
            std::array<quint32, 256> t{};
            for (quint32 n = 0; n < 256; ++n) {
                quint32 c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes)
            crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
        return crc ^ 0xFFFFFFFFu;
    }

    // One frame as a PNG file of the frame's size with the picture's shared chunks.
    [[nodiscard]] QByteArray StreamOf(const Frame &frame) const
    {
        QByteArray out("\x89PNG\r\n\x1a\n", 8);
        QByteArray header = Header;
        const quint32 width = qToBigEndian(quint32(frame.Rect.width()));
        const quint32 height = qToBigEndian(quint32(frame.Rect.height()));
        header.replace(qsizetype(0), 4, reinterpret_cast<const char *>(&width), 4);
        header.replace(qsizetype(4), 4, reinterpret_cast<const char *>(&height), 4);
        AppendChunk(out, "IHDR", header);
        out += Shared;
        QByteArray data;
        for (const Piece &piece : frame.Data)
            data.append(Bytes.constData() + piece.Offset, piece.Size);
        AppendChunk(out, "IDAT", data);
        AppendChunk(out, "IEND", {});
        return out;
    }

    QByteArray Bytes;
    QByteArray Header; // IHDR's data
    QByteArray Shared; // whole chunks before the picture data that every frame needs (PLTE, tRNS...)
    QSize Size;
    quint32 Plays = 0;
    std::vector<Frame> Frames;
    std::size_t Index = 0;
    QImage Canvas;
    QImage Saved;        // what a frame disposed to "previous" covered
    int Orientation = 1; // frames turn upright as the first frame did
};

} // namespace

std::unique_ptr<FrameSource> OpenAnimation(const QString &path)
{
    if (KindOf(path) != PathKind::File)
        return nullptr;
    // Most pictures shown are still: the file is opened once to learn so.
    QByteArray head = FileHead(path);
    // Qt's PNG reader gives the default picture alone.
    if (BuiltInFormat(head) == "png")
        return ApngSource::Open(path);
    auto reader = std::make_unique<ReaderSource>(path, std::move(head));
    if (!reader->IsAnimated())
        return nullptr;
    reader->FollowOrientation();
    return reader;
}

// The way from the animation's thread back to its owner, cut when the owner goes.
struct AnimationLink {
    std::mutex Lock;
    Animation *Owner = nullptr;
};

namespace {

// Threads of animations left while a frame was being read: a large GIF's first frame count
// reads the whole file, and leaving it must not wait for that. Each goes when it has ended;
// the program waits for those still running only as it ends, after its windows are gone,
// since they run in Qt's image readers.
class LeftThreads {
public:
    static LeftThreads &Instance()
    {
        static LeftThreads *const instance = [] {
            auto *threads = new LeftThreads;
            qAddPostRoutine([] { Instance().WaitForAll(); });
            return threads;
        }();
        return *instance;
    }

    void Add(QThread *thread)
    {
        {
            const std::lock_guard lock(Lock);
            Threads.push_back(thread);
        }
        // finished comes from the thread as it ends: the wait is for its last few steps.
        QObject::connect(thread, &QThread::finished, qApp, [this, thread] {
            if (Remove(thread)) {
                thread->wait();
                delete thread;
            }
        });
    }

    [[nodiscard]] int Count()
    {
        const std::lock_guard lock(Lock);
        return int(Threads.size());
    }

private:
    bool Remove(QThread *thread)
    {
        const std::lock_guard lock(Lock);
        return std::erase(Threads, thread) > 0;
    }

    void WaitForAll()
    {
        std::vector<QThread *> threads;
        {
            const std::lock_guard lock(Lock);
            threads.swap(Threads);
        }
        for (QThread *thread : threads) {
            thread->wait();
            delete thread;
        }
    }

    std::mutex Lock;
    std::vector<QThread *> Threads;
};

} // namespace

int AnimationsWindingDown()
{
    return LeftThreads::Instance().Count();
}

// Lives on the animation's thread: opens the file and decodes one frame at each request.
class AnimationWorker : public QObject {
public:
    AnimationWorker(std::shared_ptr<AnimationLink> link, std::function<std::unique_ptr<FrameSource>()> open)
        : Link(std::move(link)), OpenSource(std::move(open))
    {}

    void Open()
    {
        Source = OpenSource();
        // The first frame is on the screen already; only its delay is wanted here.
        const std::optional<AnimationFrame> first = Source ? Source->Next() : std::nullopt;
        if (!first) {
            Post([](Animation *owner) { owner->End(); });
            return;
        }
        FramesThisPass = 1;
        Post([delay = first->DelayMs](Animation *owner) { owner->Started(delay); });
        DecodeNext();
    }

    void DecodeNext()
    {
        std::optional<AnimationFrame> frame = Source->Next();
        // A pass of one frame alone, as when the second is damaged, would flicker for ever.
        if (!frame && FramesThisPass > 1 && (Source->Repeats() < 0 || Played < Source->Repeats()) &&
            Source->Rewind()) {
            ++Played;
            FramesThisPass = 0;
            frame = Source->Next();
        }
        if (!frame) {
            Post([](Animation *owner) { owner->End(); });
            return;
        }
        ++FramesThisPass;
        Post([decoded = std::move(*frame)](Animation *owner) {
            owner->Decoded(decoded.Picture, decoded.DelayMs);
        });
    }

private:
    template <typename Call> void Post(Call call)
    {
        // Under the link's lock the owner cannot go before the call is queued; its unhandled
        // calls go with it.
        const std::lock_guard lock(Link->Lock);
        if (Animation *owner = Link->Owner)
            QMetaObject::invokeMethod(
                owner, [owner, run = std::move(call)] { run(owner); }, Qt::QueuedConnection);
    }

    std::shared_ptr<AnimationLink> Link;
    std::function<std::unique_ptr<FrameSource>()> OpenSource;
    std::unique_ptr<FrameSource> Source;
    int Played = 0;
    int FramesThisPass = 0;
};

Animation::Animation(const QString &path, QObject *parent)
    : Animation([path] { return OpenAnimation(path); }, parent)
{}

Animation::Animation(std::function<std::unique_ptr<FrameSource>()> open, QObject *parent)
    : QObject(parent), Link(std::make_shared<AnimationLink>())
{
    Link->Owner = this;
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, &Animation::DelayOver);
    Thread = new QThread;
    Worker = new AnimationWorker(Link, std::move(open));
    Worker->moveToThread(Thread);
    // The worker goes on its own thread as that ends, whenever that is.
    connect(Thread, &QThread::finished, Worker, &QObject::deleteLater);
    Thread->start();
    QMetaObject::invokeMethod(
        Worker, [worker = Worker] { worker->Open(); }, Qt::QueuedConnection);
}

Animation::~Animation()
{
    {
        const std::lock_guard lock(Link->Lock);
        Link->Owner = nullptr;
    }
    // Not waited for: the frame being read may take long, and nothing of it is wanted now.
    LeftThreads::Instance().Add(Thread);
    Thread->quit();
}

void Animation::SetPaused(bool paused)
{
    if (paused == IsPaused)
        return;
    IsPaused = paused;
    if (paused) {
        Timer.stop();
        return;
    }
    if (!Running || HasEnded)
        return;
    if (!Due)
        Timer.start(ShownDelay);
    else
        DelayOver();
}

void Animation::Started(int firstDelayMs)
{
    Running = true;
    ShownDelay = firstDelayMs;
    if (!IsPaused)
        Timer.start(ShownDelay);
}

void Animation::Decoded(const QImage &frame, int delayMs)
{
    Pending = AnimationFrame{frame, delayMs};
    if (Due && !IsPaused)
        DelayOver();
}

void Animation::End()
{
    SourceEnded = true;
    if (!Running || Due) {
        HasEnded = true;
        Timer.stop();
        Q_EMIT Finished();
    }
}

void Animation::DelayOver()
{
    Due = true;
    if (Pending) {
        Due = false;
        AnimationFrame frame = std::move(*Pending);
        Pending.reset();
        Show(frame);
        return;
    }
    if (SourceEnded && !HasEnded) {
        HasEnded = true;
        Q_EMIT Finished();
    }
}

void Animation::Show(const AnimationFrame &frame)
{
    ShownDelay = frame.DelayMs;
    if (!SourceEnded)
        QMetaObject::invokeMethod(
            Worker, [worker = Worker] { worker->DecodeNext(); }, Qt::QueuedConnection);
    if (!IsPaused)
        Timer.start(ShownDelay);
    Q_EMIT FrameShown(frame.Picture);
}

} // namespace orrelin
