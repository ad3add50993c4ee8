#pragma once

#include "diagnostics/Verdict.h"

#include <cstdint>
#include <map>
#include <optional>

// Requests and the replies that both the line and each station count. 64-bit,
// so that no count is ever lost however long the console runs.
struct ReplyCounts {
    std::uint64_t requests = 0;
    std::uint64_t good = 0;
    std::uint64_t noReply = 0;
    std::uint64_t checkErrors = 0;
    std::uint64_t exceptions = 0;

    // Counts the request and its reply; false for a verdict none of these counts.
    bool CountReply(VerdictKind kind);
};

// Counts of every exchange on the line.
struct LineCounters : ReplyCounts {
    std::uint64_t incomplete = 0;
    std::uint64_t late = 0;  // whole only after the wait, and never taken as the next request's answer
    std::uint64_t other = 0; // other station, other function, extra bytes
    // Bytes found waiting at the start of an exchange (a late reply of the one
    // before) and discarded: how often, and how many.
    std::uint64_t discards = 0;
    std::uint64_t discardedBytes = 0;

    void Count(const Verdict& verdict);
    void CountDiscarded(int bytes);
};

// Figures of one station on a bus; response times of its good replies.
struct StationFigures : ReplyCounts {
    std::uint64_t timedReplies = 0; // good replies with a response time
    std::int64_t totalResponseMicros = 0;
    std::int64_t maxResponseMicros = 0;

    void Count(const Verdict& verdict, std::optional<std::int64_t> responseMicros);
    std::optional<double> MeanResponseMicros() const;
    std::optional<std::int64_t> MaxResponseMicros() const;
};

// Per-station figures, keyed by the station address the request went to.
using StationTable = std::map<std::uint8_t, StationFigures>;
