#pragma once

#include <QString>

#include <chrono>
#include <optional>

// What the service manager is told over $NOTIFY_SOCKET (nothing where it is
// not set): ready once, alive from the poll loop at half the watchdog's
// interval, and the last verdict while it changes.
class ServiceNotify {
public:
    ServiceNotify();

    // READY=1, the first time only.
    void Ready();
    // WATCHDOG=1 where the manager asks for it and half its interval has passed.
    void Alive();
    // STATUS=text when text differs from the last one told.
    void Status(const QString& text);
    // STOPPING=1, as a clean stop begins.
    void Stopping();
    // The watchdog's interval, where the manager asks for one.
    std::optional<std::chrono::microseconds> Watchdog() const { return watchdog_; }

private:
    bool ready_ = false;
    std::optional<std::chrono::microseconds> watchdog_;
    std::chrono::steady_clock::time_point lastAlive_{};
    QString status_;
};
