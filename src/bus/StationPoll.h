#pragma once

#include "acquisition/PollSettings.h"
#include "bus/StationExchange.h"
#include "bus/StationList.h"
#include "bus/StationSchedule.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <optional>

class ExchangeRecords;
class SerialComponent;

// The reads of the other stations of stations.set in each cycle of the poll:
// every station that answers, then the others in turn until one is silent
// (StationSchedule), with the function, first register and count of the
// main window's poll, each exchange timed by the line. The main window's
// station is left to its own poll. Runs inside the gate the cycle holds.
class StationPoll {
public:
    using Clock = std::function<std::int64_t()>; // monotonic microseconds

    StationPoll(SerialComponent& port, ExchangeRecords& records, AwaitEvents await = AwaitEventLoop,
                Clock clock = {});

    // The stations of stations.set; the main one is kept out at each round.
    void SetStations(const QList<StationEntry>& stations);
    const QList<StationEntry>& Stations() const { return stations_; }
    // More than one station listed: the poll is a bus.
    bool Active() const { return stations_.size() > 1; }

    // One round over the stations due, after the main station's poll. False
    // when quitting cut it short, the port is closed or refused a request.
    bool Round(const PollSettings& main);

    const StationSchedule& Schedule() const { return schedule_; }

private:
    enum class Outcome { Answered, Missed, Stop };
    Outcome Read(std::uint8_t station, const PollSettings& main, const StationTiming& timing);

    SerialComponent& port_;
    ExchangeRecords& records_;
    AwaitEvents await_;
    Clock clock_;
    QList<StationEntry> stations_;
    StationSchedule schedule_;
    std::optional<std::int64_t> lastByte_; // of the exchange before: the next waits for the frame gap after it
};
