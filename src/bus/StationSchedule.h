#pragma once

#include <QList>

#include <cstdint>
#include <map>

// Which stations a round of the poll reads. A station that has missed
// MissesToDead replies in a row is dead: it is tried only once every
// DeadRetryMicros until it answers again, so that the wait for a station that
// is gone costs the others one reply wait every ten seconds, not every round.
class StationSchedule {
public:
    static constexpr int MissesToDead = 3;
    static constexpr std::int64_t DeadRetryMicros = 10'000'000;

    explicit StationSchedule(QList<std::uint8_t> stations = {});

    // Replaces the list; a station kept from the old list keeps its state.
    void SetStations(const QList<std::uint8_t>& stations);
    const QList<std::uint8_t>& Stations() const { return stations_; }

    // The stations to read in a round starting at now (monotonic microseconds),
    // in the list's order: every live one, and a dead one whose retry is due.
    QList<std::uint8_t> Due(std::int64_t now) const;

    // What came of a station's exchange that ended at now.
    void Answered(std::uint8_t station);
    void Missed(std::uint8_t station, std::int64_t now);

    bool Dead(std::uint8_t station) const;
    int MissesInARow(std::uint8_t station) const;

private:
    struct State {
        int misses = 0;
        std::int64_t lastTry = 0; // of a dead station
    };

    QList<std::uint8_t> stations_;
    std::map<std::uint8_t, State> states_;
};
