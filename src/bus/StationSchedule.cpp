/*
 * Keeps the list of stations beside a map of their miss counts, and from the two picks what each
 * round reads outright and what it may probe. Answered and Missed put the outcome of an exchange
 * into the map; Live and Probes read it back. SetStations replaces list and map together so that
 * both hold the same stations, which is what lets Live and Probes call at() without a check.
 */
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
        // emplace leaves an entry already there alone, so a station listed twice has a single
        // state.
        kept.emplace(station, old != states_.end() ? old->second : State{});
    }
    stations_ = stations;
    states_ = std::move(kept);
    // The old index pointed into the old list, so the turn starts again at the head.
    nextProbe_ = 0;
}

QList<std::uint8_t> StationSchedule::Live() const
{
    QList<std::uint8_t> live;
    for (const std::uint8_t station : stations_) {
        if (LiveState(states_.at(station)))
            live.append(station);
    }
    return live;
}

QList<std::uint8_t> StationSchedule::Probes(std::int64_t now) const
{
    QList<std::uint8_t> probes;
    for (qsizetype k = 0; k < stations_.size(); ++k) {
        // Wraps round the list: with 4 stations and nextProbe_ at 3 the order is 3, 0, 1, 2. An
        // empty list never gets here, so there is no division by zero.
        const std::uint8_t station = stations_[(nextProbe_ + k) % stations_.size()];
        const State& state = states_.at(station);
        if (LiveState(state))
            continue;
        if (state.misses < MissesToDead || now - state.lastTry >= DeadRetryMicros)
            probes.append(station);
    }
    return probes;
}

// The next round's probes start after a station probed now.
void StationSchedule::Probed(std::uint8_t station)
{
    const qsizetype index = stations_.indexOf(station);
    // Both callers have found the station in states_ first, so the list is not empty. After the
    // last of 4 stations, (3 + 1) % 4 goes back to 0.
    nextProbe_ = (index + 1) % stations_.size();
}

void StationSchedule::Answered(std::uint8_t station)
{
    const auto state = states_.find(station);
    if (state == states_.end())
        return;
    // Asked before the state is overwritten: afterwards the station counts as live and the turn
    // would not move on.
    if (!LiveState(state->second))
        Probed(station);
    state->second = State{true, 0, 0};
}

void StationSchedule::Missed(std::uint8_t station, std::int64_t now)
{
    const auto state = states_.find(station);
    if (state == states_.end())
        return;
    // A live station was read, not probed, so its miss leaves the turn where it is.
    if (!LiveState(state->second))
        Probed(station);
    ++state->second.misses;
    state->second.lastTry = now;
}

bool StationSchedule::Live(std::uint8_t station) const
{
    const auto state = states_.find(station);
    return state != states_.end() && LiveState(state->second);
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
