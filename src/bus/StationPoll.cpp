#include "bus/StationPoll.h"

#include "bus/LineFloor.h"
#include "bus/NetworkWait.h"
#include "codec/Frames.h"
#include "codec/ReplyVerdict.h"
#include "shared/MonotonicClock.h"
#include "transport/SerialComponent.h"

namespace {

// A reply came from the station asked, good or not: it is there.
bool Answered(const Verdict& verdict)
{
    return IsComplete(verdict) && verdict.kind != VerdictKind::OtherStation;
}

} // namespace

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
    for (const std::uint8_t station : schedule_.Due(clock_())) {
        if (station == main.PollStation)
            continue;
        // Any event ends a pass of the wait: it is taken again until the gap is over.
        for (std::int64_t quiet = lastByte_ ? clock_() - *lastByte_ : timing.gapMicros; quiet < timing.gapMicros;
             quiet = clock_() - *lastByte_) {
            if (!await_(timing.gapMicros - quiet))
                return false;
        }
        const QByteArray request = BuildReadRequest(station, main.PollFunction,
                                                    static_cast<std::uint16_t>(main.PollStart - 1), main.PollCount);
        const StationOutcome outcome =
            RunStationExchange(request, main.PollCount, timing, port_, await_, records_, clock_);
        if (outcome.cut || !outcome.portOpen)
            return false;
        if (!outcome.record)
            continue;
        lastByte_ = outcome.record->timing.lastByte;
        if (Answered(outcome.record->verdict))
            schedule_.Answered(station);
        else
            schedule_.Missed(station, clock_());
    }
    return true;
}
