/*
 * Tells systemd how the agent is doing and leaves out repeats, so that the poll loop can call it
 * after each exchange.
 */
#include "agent/ServiceNotify.h"

#include <systemd/sd-daemon.h>

ServiceNotify::ServiceNotify()
{
    std::uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0)
        watchdog_ = std::chrono::microseconds(usec);
}

void ServiceNotify::Ready()
{
    if (ready_)
        return;
    ready_ = true;
    sd_notify(0, "READY=1");
}

void ServiceNotify::Alive()
{
    if (!watchdog_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // With a watchdog of 30 s, a call 10 s after the last message sends nothing, one after 16 s
    // does.
    if (now - lastAlive_ < *watchdog_ / 2)
        return;
    lastAlive_ = now;
    sd_notify(0, "WATCHDOG=1");
}

void ServiceNotify::Status(const QString& text)
{
    if (text == status_)
        return;
    status_ = text;
    sd_notify(0, (QStringLiteral("STATUS=") + text).toUtf8().constData());
}

void ServiceNotify::Stopping()
{
    sd_notify(0, "STOPPING=1");
}
