#include "bus/StationPoll.h"

#include "bus/LineFloor.h"
#include "bus/NetworkWait.h"
#include "codec/Frames.h"
#include "codec/ReplyVerdict.h"
#include "shared/MonotonicClock.h"
#include "transport/SerialComponent.h"

StationPoll::StationPoll(SerialComponent& port, ExchangeRecords& records, AwaitEvents await, Clock clock)
    : port_(port), records_(records), await_(std::move(await)), clock_(clock ? std::move(clock) : Clock(MonotonicMicros))
{
}

void StationPoll::SetStations(const QList<StationEntry>& stations)
{
    stations_ = stations;
    QList<std::uint8_t> addresses;
    for (const StationEntry& station : stations_)
        addresses.append(station.address);
    schedule_.SetStations(addresses);
}

bool StationPoll::Round(const PollSettings& main)
{
    if (!Active())
        return true;
    const LineSettings line = ParseLineSettings(port_.Settings()).value_or(LineSettings{});
    const int replyLength = ReadReplyLength(main.PollCount);
    const PollFloor floor = FloorOf(line, 8, replyLength, 0);
    const StationTiming timing{WithNetwork(ReplyWaitOf(line, 8, replyLength), port_.NetworkDelayMicros()),
                               floor.gapMicros};
    // The main poll just ended: its reply is the last the line carried.
    lastByte_ = port_.Moments().lastByte;
    for (const std::uint8_t station : schedule_.Live()) {
        if (station == main.PollStation)
            continue;
        if (Read(station, main, timing) == Outcome::Stop)
            return false;
    }
    // Probes until the first silence: the others wait for a later round.
    for (const std::uint8_t station : schedule_.Probes(clock_())) {
        if (station == main.PollStation)
            continue;
        const Outcome outcome = Read(station, main, timing);
        if (outcome == Outcome::Stop)
            return false;
        if (outcome == Outcome::Missed)
            break;
    }
    return true;
}

StationPoll::Outcome StationPoll::Read(std::uint8_t station, const PollSettings& main, const StationTiming& timing)
{
    // Any event ends a pass of the wait: it is taken again until the gap is over.
    for (std::int64_t quiet = lastByte_ ? clock_() - *lastByte_ : timing.gapMicros; quiet < timing.gapMicros;
         quiet = clock_() - *lastByte_) {
        if (!await_(timing.gapMicros - quiet))
            return Outcome::Stop;
    }
    const QByteArray request =
        BuildReadRequest(station, main.PollFunction, static_cast<std::uint16_t>(main.PollStart - 1), main.PollCount);
    const StationOutcome outcome = RunStationExchange(request, main.PollCount, timing, port_, await_, records_, clock_);
    // A refused write says nothing of the station: the line is not taking requests.
    if (outcome.cut || !outcome.portOpen || !outcome.record)
        return Outcome::Stop;
    lastByte_ = outcome.record->timing.lastByte;
    if (StationAnswered(outcome.record->verdict)) {
        schedule_.Answered(station);
        return Outcome::Answered;
    }
    schedule_.Missed(station, clock_());
    return Outcome::Missed;
}
