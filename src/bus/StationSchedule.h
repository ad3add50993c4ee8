#pragma once

#include <QList>

#include <cstdint>
#include <map>

// Which stations a round of the poll reads. A station that answers is read
// in every round until it has missed MissesToDead replies in a row: then it
// is dead. The others, never heard since listed or dead, share a bounded
// part of the line: each round probes them in turn, from where the round
// before stopped, until one of them stays silent, so that silence costs the
// round at most one reply wait however many stations are gone. A dead
// station is probed no more often than once every DeadRetryMicros.
class StationSchedule {
public:
    static constexpr int MissesToDead = 3;
    static constexpr std::int64_t DeadRetryMicros = 10'000'000;

    explicit StationSchedule(QList<std::uint8_t> stations = {});

    // Replaces the list; a station kept from the old list keeps its state.
    void SetStations(const QList<std::uint8_t>& stations);
    const QList<std::uint8_t>& Stations() const { return stations_; }

    // The stations read in every round, in the list's order.
    QList<std::uint8_t> Live() const;
    // The stations a round starting at now (monotonic microseconds) may
    // probe, in turn: each not live one once, a dead one only when its retry is due.
    QList<std::uint8_t> Probes(std::int64_t now) const;

    // What came of a station's exchange that ended at now.
    void Answered(std::uint8_t station);
    void Missed(std::uint8_t station, std::int64_t now);

    bool Live(std::uint8_t station) const;
    bool Dead(std::uint8_t station) const;
    int MissesInARow(std::uint8_t station) const;

private:
    struct State {
        bool answered = false; // since listed
        int misses = 0;
        std::int64_t lastTry = 0; // of a miss
    };

    static bool LiveState(const State& state) { return state.answered && state.misses < MissesToDead; }
    void Probed(std::uint8_t station);

    QList<std::uint8_t> stations_;
    std::map<std::uint8_t, State> states_;
    qsizetype nextProbe_ = 0; // index into stations_ where the next round's probes start
};
