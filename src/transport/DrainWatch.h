#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

// Tells when the system has sent the last byte written to a terminal: at
// once when the driver's output queue is already empty (a pseudo-terminal),
// otherwise when tcdrain returns (on a UART, once the last stop bit left),
// run on a thread of its own so that the window thread never waits for the wire.
class DrainWatch {
public:
    DrainWatch() = default;
    DrainWatch(const DrainWatch&) = delete;
    DrainWatch& operator=(const DrainWatch&) = delete;
    ~DrainWatch();

    // Watches what has been written to fd so far. It works on a duplicate of
    // fd, so closing the port meanwhile never leaves it on a reused number.
    void Watch(int fd);
    // Microseconds of the monotonic clock when the watched bytes had gone;
    // nothing while they are still going or when the system could not tell.
    std::optional<std::int64_t> Drained() const;

private:
    void Join();

    std::thread thread_;
    std::atomic<std::int64_t> drained_{-1};
};
