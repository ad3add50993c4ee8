#pragma once

#include "diagnostics/LineCounters.h"
#include "diagnostics/TrafficRing.h"
#include "exchange/ExchangeRecord.h"

#include <cstdint>
#include <optional>

// From the moment the request had left to the first and the last reply byte.
struct ReplyTimes {
    std::int64_t responseMicros = 0;
    std::int64_t firstByteMicros = 0;
};

// Counts every ended exchange, splits the counts by station and keeps its
// frames in the traffic ring. Counting goes on whatever the log shows.
class LineMonitor {
public:
    explicit LineMonitor(std::size_t ringCapacity = TrafficRing::DefaultCapacity);

    void Record(const ExchangeRecord& record);

    // The counters and the station figures back to 0; the traffic stays.
    void ResetCounters();

    const LineCounters& Counters() const { return counters_; }
    const StationTable& Stations() const { return stations_; }
    const TrafficRing& Traffic() const { return ring_; }
    TrafficRing& Traffic() { return ring_; }
    std::optional<ReplyTimes> LastGoodTimes() const { return lastGoodTimes_; }

private:
    LineCounters counters_;
    StationTable stations_;
    TrafficRing ring_;
    std::optional<ReplyTimes> lastGoodTimes_;
};
