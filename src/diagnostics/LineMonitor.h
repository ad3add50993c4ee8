#pragma once

#include "diagnostics/LineCounters.h"
#include "diagnostics/TrafficRing.h"
#include "diagnostics/Verdict.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>

// Moments of one exchange in microseconds of the monotonic clock.
struct ExchangeTiming {
    std::optional<std::int64_t> discarded;   // waiting bytes were discarded
    std::optional<std::int64_t> written;     // the request was handed to the port
    std::optional<std::int64_t> requestLeft; // the port reported the request sent (drained)
    std::optional<std::int64_t> firstByte;   // the first reply byte arrived
    std::optional<std::int64_t> lastByte;    // the last reply byte arrived
};

// What one exchange that sent its request reports.
struct ExchangeRecord {
    QByteArray request;
    QByteArray reply;     // every byte taken after the wait
    QByteArray discarded; // bytes found waiting before the request went out
    ExchangeTiming timing;
};

// From the moment the request had left to the first and the last reply byte.
struct ReplyTimes {
    std::int64_t responseMicros = 0;
    std::int64_t firstByteMicros = 0;
};

std::optional<ReplyTimes> TimesOf(const ExchangeTiming& timing);

// Judges every exchange, counts it, splits the counts by station and keeps
// its frames in the traffic ring. Counting goes on whatever the log shows.
class LineMonitor {
public:
    // Monotonic and wall clock now, in microseconds and milliseconds; tests set fixed ones.
    using MonotonicClock = std::function<std::int64_t()>;
    using WallClock = std::function<std::int64_t()>;

    explicit LineMonitor(std::size_t ringCapacity = TrafficRing::DefaultCapacity,
                         MonotonicClock monotonic = {}, WallClock wall = {});

    Verdict Record(const ExchangeRecord& record);

    // The counters and the station figures back to 0; the traffic stays.
    void ResetCounters();

    const LineCounters& Counters() const { return counters_; }
    const StationTable& Stations() const { return stations_; }
    const TrafficRing& Traffic() const { return ring_; }
    TrafficRing& Traffic() { return ring_; }
    std::optional<Verdict> LastVerdict() const { return lastVerdict_; }
    std::optional<ReplyTimes> LastGoodTimes() const { return lastGoodTimes_; }

private:
    std::int64_t WallMs(std::optional<std::int64_t> micros) const;

    MonotonicClock monotonic_;
    WallClock wall_;
    LineCounters counters_;
    StationTable stations_;
    TrafficRing ring_;
    std::optional<Verdict> lastVerdict_;
    std::optional<ReplyTimes> lastGoodTimes_;
};
