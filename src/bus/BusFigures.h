#pragma once

#include "acquisition/DoData.h"
#include "diagnostics/LineCounters.h"
#include "exchange/ExchangeRecord.h"
#include "transport/LineSettings.h"

#include <QList>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

// What the bus windows show of each station, taken from the ended measurement
// polls: the last readings and verdict, the response time, the counts and the
// turnaround; and how many polls a second the line carries.
class BusFigures {
public:
    struct Station {
        TileRegisters registers; // of the last poll that brought them
        std::optional<Verdict> verdict;
        std::optional<std::int64_t> responseMicros; // of the last poll
        std::optional<std::int64_t> turnaroundMicros; // the median of the last few measured
        StationFigures counts;
        int replyCharacters = 0; // of the last poll's request
        QList<std::int64_t> turnarounds; // the last few, oldest first
    };

    // The span over which the rate achieved is counted.
    static constexpr std::int64_t RateSpanMicros = 5'000'000;
    static constexpr int TurnaroundsKept = 9;

    // Takes a record; anything but a measurement poll is passed over.
    void Take(const ExchangeRecord& record, const LineSettings& line);

    const std::map<std::uint8_t, Station>& Stations() const { return stations_; }
    const Station* Of(std::uint8_t station) const;

    // Polls a second over the last RateSpanMicros up to the last poll taken;
    // none before two polls.
    std::optional<double> PollsPerSecond() const;

    void Clear();

private:
    std::map<std::uint8_t, Station> stations_;
    std::deque<std::int64_t> ends_; // endedMicros of the polls within the span
};
