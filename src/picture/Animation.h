// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace orrelin {

// One frame of an animated picture, composed to the whole canvas, and how long it stays.
struct AnimationFrame {
    QImage Picture; // premultiplied ARGB32, as LoadPicture gives the first frame
    int DelayMs = 0;
};

// How long a frame stays for the delay its file declares. A delay of 10 ms or less shows for
// 100 ms, as web browsers show it: files made for them count on that, and a zero delay would
// otherwise spin.
[[nodiscard]] int ShownDelayMs(int declaredMs);

// The frames of one animated file, read one at a time so memory holds a frame or two and never
// the whole animation.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next frame; nullopt after the last one or at a damaged one.
    [[nodiscard]] virtual std::optional<AnimationFrame> Next() = 0;
    // Goes back to the first frame; false when the file can no longer be read.
    [[nodiscard]] virtual bool Rewind() = 0;
    // How many times the frames play after the first time; -1 for ever.
    [[nodiscard]] virtual int Repeats() const = 0;
};

// The frames of the animated GIF, WebP or APNG at path; nullptr for a still picture or a file
// that cannot be read.
[[nodiscard]] std::unique_ptr<FrameSource> OpenAnimation(const QString &path);

class AnimationWorker;
struct AnimationLink;

// Animations left while their thread was still reading a frame, not yet ended; for tests.
[[nodiscard]] int AnimationsWindingDown();

// Plays the animated picture at path whose first frame is already shown: each following frame
// is decoded on a thread of its own while the one before is shown, and handed over by
// FrameShown when its turn comes. A still picture gives no frame and ends at once.
class Animation : public QObject {
    Q_OBJECT

public:
    explicit Animation(const QString &path, QObject *parent = nullptr);
    // Plays the frames of the source open gives, called on the animation's thread.
    explicit Animation(std::function<std::unique_ptr<FrameSource>()> open, QObject *parent = nullptr);
    // Returns at once: a frame being read is abandoned, and its thread ends by itself.
    ~Animation() override;
    Animation(const Animation &) = delete;
    Animation &operator=(const Animation &) = delete;

    // Holds the frame shown until unpaused; the frame then stays its whole delay again.
    void SetPaused(bool paused);
    [[nodiscard]] bool Paused() const { return IsPaused; }
    // The last frame has been shown for the last time, or there was nothing to play.
    [[nodiscard]] bool Ended() const { return HasEnded; }
    // Whether a second frame follows the first: known once the file has been looked at, by
    // the first FrameShown or by Finished.
    [[nodiscard]] bool Animated() const { return Running; }

Q_SIGNALS:
    void FrameShown(const QImage &frame);
    void Finished();

private:
    friend class AnimationWorker;

    void Started(int firstDelayMs);
    void Decoded(const QImage &frame, int delayMs);
    void End();
    void DelayOver();
    void Show(const AnimationFrame &frame);

    std::shared_ptr<AnimationLink> Link;
    QThread *Thread = nullptr;
    AnimationWorker *Worker = nullptr;
    QTimer Timer;
    std::optional<AnimationFrame> Pending; // decoded, waiting for the frame shown to end
    int ShownDelay = 0;                    // how long the frame shown stays
    bool Due = false;                      // the frame shown is over; the next shows on arrival
    bool Running = false;                  // the first frame's delay is known
    bool IsPaused = false;
    bool HasEnded = false;
    bool SourceEnded = false; // nothing comes after Pending
};

} // namespace orrelin
