#pragma once

#include <chrono>
#include <cstdint>

// Microseconds of the monotonic clock (CLOCK_MONOTONIC on Linux), the clock
// of the line's timestamps.
inline std::int64_t MonotonicMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
