#include "exchange/TickDelay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

MonotonicTickCounter::MonotonicTickCounter(std::uint32_t offset) : offset_(offset) {}

std::uint32_t MonotonicTickCounter::GetTickCount() const
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Truncation to 32 bits is the wrap-around of the classic tick count.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)) + offset_;
}

namespace {

// Lets the event loop sleep until the deadline; events arriving meanwhile are
// handled at once. A precise timer keeps the overshoot within a millisecond or
// so. False once the application has been told to quit: from then on every
// event loop returns at once, so sleeping in one would only spin.
bool SleepHandlingEvents(std::int64_t milliseconds)
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return true;
    }
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // exec() refuses with -1 while the application is quitting.
    return loop.exec() != -1;
}

} // namespace

bool TickDelay(std::int32_t Milliseconds, const TickCounter& ticks)
{
    const std::uint32_t start = ticks.GetTickCount();
    // A wait of some length takes the pending events in its loop's first
    // pass: a pass of its own before would wake the thread once more.
    if (Milliseconds <= 0)
        QCoreApplication::processEvents();
    for (;;) {
        // Unsigned difference: a wrap of the counter during the wait changes nothing.
        const std::uint32_t elapsed = ticks.GetTickCount() - start;
        const std::int64_t remaining = std::int64_t{Milliseconds} - std::int64_t{elapsed};
        // The application is closing: nothing waits for the rest of the
        // wait, and the exchange goes on to its end without it.
        if (remaining <= 0)
            return true;
        if (!SleepHandlingEvents(remaining))
            return false;
    }
}

bool AwaitEventLoop(std::int64_t maxMicros)
{
    // exec() refuses with -1 once the application is quitting; a loop told to
    // quit before it starts only takes the events already waiting.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, &QEventLoop::quit);
    if (probe.exec() == -1)
        return false;
    // The probe's quit left a wake-up behind; a pass that takes it keeps the
    // wait below from returning at once, which made every caller's loop spin.
    QCoreApplication::processEvents();
    if (maxMicros <= 0)
        return true;
    QEventLoop loop;
    // Its timeout is an event of its own: it wakes the pass below.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(std::chrono::milliseconds((maxMicros + 999) / 1000));
    loop.processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}
