/*
 * Lets the agent wait while Qt events are still handled, and gives up early once quit_ reports a
 * request. Wait sleeps as often as it takes to reach its deadline; Await sleeps once at most and
 * leaves the caller to see what arrived.
 */
#include "AgentDelay.h"

#include "lifecycle/QuitOnSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

AgentDelay::AgentDelay(const QuitOnSignals& quit) : quit_(quit)
{
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
}

bool AgentDelay::Wait(std::int32_t milliseconds)
{
    const QDeadlineTimer until(milliseconds, Qt::PreciseTimer);
    QCoreApplication::processEvents();
    while (!quit_.Requested()) {
        const qint64 remaining = until.remainingTime();
        if (remaining <= 0) {
            deadline_.stop();
            return true;
        }
        // The timer's own event ends the wait when nothing else comes first.
        deadline_.start(int(remaining));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    deadline_.stop();
    return false;
}

bool AgentDelay::Await(std::int64_t maxMicros)
{
    if (quit_.Requested())
        return false;
    if (maxMicros > 0) {
        // Rounded up, so that 300 microseconds becomes 1 ms and not a timer of 0 that fires at
        // once.
        deadline_.start(int((maxMicros + 999) / 1000));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        deadline_.stop();
    } else {
        QCoreApplication::processEvents();
    }
    return !quit_.Requested();
}
