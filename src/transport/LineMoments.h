#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The moments of the line since the last discard of waiting input, for its
// diagnostics: microseconds of the monotonic clock, taken as things happen.
struct LineMoments {
    QByteArray discarded;                    // the bytes the discard threw away
    std::optional<std::int64_t> discardedAt; // the discard
    std::optional<std::int64_t> written;     // the request handed to the system
    std::optional<std::int64_t> drained;     // the system had sent it
    std::optional<std::int64_t> firstByte;   // the first byte that arrived after the discard
    std::optional<std::int64_t> lastByte;    // the last byte that arrived after the discard
};
