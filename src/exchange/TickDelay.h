#pragma once

#include <cstdint>
#include <functional>

// 32-bit millisecond tick count of a monotonic clock, wrapping at 2^32.
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual std::uint32_t GetTickCount() const = 0;
};

// The monotonic clock, shifted by offset so that a test can start close to the wrap.
class MonotonicTickCounter final : public TickCounter {
public:
    explicit MonotonicTickCounter(std::uint32_t offset = 0);
    std::uint32_t GetTickCount() const override;

private:
    std::uint32_t offset_;
};

// Waits Milliseconds while window messages go on being processed: pending
// events at least once, also for 0 or a negative wait, then the event loop
// sleeps until the next event or the deadline. Never spins: once the
// application has been told to quit, the wait ends early and false is
// returned.
bool TickDelay(std::int32_t Milliseconds, const TickCounter& ticks);

// How the exchanges wait; tests substitute a scripted one. False: the wait
// was cut short because the application is quitting.
using Delay = std::function<bool(std::int32_t milliseconds)>;

// Lets the event loop run until something has happened (a byte from the
// port) or maxMicros have passed; how an exchange timed by the line waits.
// False once the application is quitting.
using AwaitEvents = std::function<bool(std::int64_t maxMicros)>;

// The console's: one pass of the event loop, sleeping until an event comes
// or the time is up.
bool AwaitEventLoop(std::int64_t maxMicros);
