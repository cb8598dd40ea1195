// SPDX-License-Identifier: MIT
#include "app/Slideshow.h"

namespace orrelin {

Slideshow::Slideshow(QObject *parent) : QObject(parent)
{
    Timer.setInterval(std::chrono::seconds(4));
    connect(&Timer, &QTimer::timeout, this, &Slideshow::Fire);
}

void Slideshow::SetInterval(std::chrono::milliseconds interval)
{
    Timer.setInterval(interval);
}

std::chrono::milliseconds Slideshow::Interval() const
{
    return Timer.intervalAsDuration();
}

void Slideshow::Start()
{
    // A second Start returns before Count, so the interval under way is not begun afresh and
    // RunningChanged is not sent twice.
    if (On)
        return;
    On = true;
    Count();
    Q_EMIT RunningChanged(true);
}

void Slideshow::Stop()
{
    if (!On)
        return;
    On = false;
    // The timer is settled before the signal, so a receiver finds Running and Counting already
    // changed.
    Count();
    Q_EMIT RunningChanged(false);
}

void Slideshow::SetHeld(bool held)
{
    if (held == Held)
        return;
    Held = held;
    Count();
}

void Slideshow::Count()
{
    if (On && !Held)
        Timer.start();
    else
        Timer.stop();
}

void Slideshow::Fire()
{
    // Checked again because Fire can be called without the timer; calling an empty Step would
    // throw.
    if (On && !Held && Step)
        Step();
}

} // namespace orrelin
