#pragma once

#include <cstdint>

// A wait timed by the line, on a line whose port reports the time its
// network adds (0 on a local line): the request's way there and the reply's
// way back, each up to the measured round trip.
constexpr std::int64_t WithNetwork(std::int64_t lineWaitMicros, std::int64_t networkDelayMicros)
{
    return lineWaitMicros + 2 * networkDelayMicros;
}
