// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orrelin {

// The slideshow's clock: while it runs and is not held, Step is called each time the interval
// passes. The interval is counted by a timer of its own; a test fires it with Fire.
class Slideshow : public QObject {
    Q_OBJECT

public:
    explicit Slideshow(QObject *parent = nullptr);

    std::function<void()> Step;

    void SetInterval(std::chrono::milliseconds interval);
    [[nodiscard]] std::chrono::milliseconds Interval() const;

    void Start();
    void Stop();
    [[nodiscard]] bool Running() const { return On; }
    // Held, it counts nothing; let go, a whole interval passes before the next step.
    void SetHeld(bool held);
    // Whether an interval is being counted: it runs and is not held.
    [[nodiscard]] bool Counting() const { return Timer.isActive(); }
    // The interval is over: the step, when it runs and is not held.
    void Fire();

Q_SIGNALS:
    void RunningChanged(bool running);

private:
    void Count();

    QTimer Timer;
    bool On = false;
    bool Held = false;
};

} // namespace orrelin
