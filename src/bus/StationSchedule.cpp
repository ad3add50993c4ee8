#include "bus/StationSchedule.h"

StationSchedule::StationSchedule(QList<std::uint8_t> stations)
{
    SetStations(stations);
}

void StationSchedule::SetStations(const QList<std::uint8_t>& stations)
{
    std::map<std::uint8_t, State> kept;
    for (const std::uint8_t station : stations) {
        const auto old = states_.find(station);
        kept.emplace(station, old != states_.end() ? old->second : State{});
    }
    stations_ = stations;
    states_ = std::move(kept);
}

QList<std::uint8_t> StationSchedule::Due(std::int64_t now) const
{
    QList<std::uint8_t> due;
    for (const std::uint8_t station : stations_) {
        const State& state = states_.at(station);
        if (state.misses < MissesToDead || now - state.lastTry >= DeadRetryMicros)
            due.append(station);
    }
    return due;
}

void StationSchedule::Answered(std::uint8_t station)
{
    const auto state = states_.find(station);
    if (state != states_.end())
        state->second = State{};
}

void StationSchedule::Missed(std::uint8_t station, std::int64_t now)
{
    const auto state = states_.find(station);
    if (state == states_.end())
        return;
    ++state->second.misses;
    state->second.lastTry = now;
}

bool StationSchedule::Dead(std::uint8_t station) const
{
    return MissesInARow(station) >= MissesToDead;
}

int StationSchedule::MissesInARow(std::uint8_t station) const
{
    const auto state = states_.find(station);
    return state == states_.end() ? 0 : state->second.misses;
}
