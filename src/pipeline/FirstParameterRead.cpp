/*
 * Reads the parameter registers of stations that have answered a measurement poll, one exchange a
 * channel. Take only notes a station in due_; Run empties that set and does the exchanges, keeping
 * the line's gap before each. tries_ keeps a station from becoming due again once it was read
 * whole or has used up its tries.
 */
#include "pipeline/FirstParameterRead.h"

#include "bus/LineFloor.h"
#include "codec/Frames.h"
#include "parameters/RegisterMap.h"
#include "shared/MonotonicClock.h"
#include "transport/LineSettings.h"
#include "transport/SerialComponent.h"

FirstParameterRead::FirstParameterRead(SerialComponent& port, ExchangeRecords& records, AwaitEvents await)
    : port_(port), records_(records), await_(std::move(await))
{
}

void FirstParameterRead::Take(const ExchangeRecord& record)
{
    if (record.kind == ExchangeKind::MeasurementPoll && record.verdict.kind == VerdictKind::Good &&
        tries_[record.station] < MaxTries)
        due_.insert(record.station);
}

bool FirstParameterRead::Run()
{
    if (due_.empty())
        return true;
    const LineSettings line = ParseLineSettings(port_.Settings()).value_or(LineSettings{});
    const int replyLength = ReadReplyLength(RegistersPerChannel);
    const StationTiming timing{ReplyWaitOf(line, 8, replyLength), FloorOf(line, 8, replyLength, 0).gapMicros};
    // Emptied before the first wait, so a station that Take adds while this run awaits events is
    // kept for the next run.
    const std::set<std::uint8_t> due = std::exchange(due_, {});
    for (const std::uint8_t station : due) {
        bool allRead = true;
        for (int channel = 0; channel < ChannelCount; ++channel) {
            // The line's frame gap after the last reply before the next request.
            for (std::optional<std::int64_t> last = port_.Moments().lastByte;
                 last && MonotonicMicros() - *last < timing.gapMicros; last = port_.Moments().lastByte) {
                if (!await_(timing.gapMicros - (MonotonicMicros() - *last)))
                    return false;
            }
            // Channels 0 to 3 start at registers 49, 56, 63 and 70.
            const QByteArray request = BuildReadRequest(station, 3, ChannelFirstRegister(channel), RegistersPerChannel);
            const StationOutcome outcome = RunStationExchange(request, RegistersPerChannel, timing, port_, await_,
                                                              records_, MonotonicMicros, ExchangeKind::ParameterRead);
            if (outcome.cut || !outcome.portOpen)
                return false;
            allRead = allRead && outcome.record && outcome.record->verdict.kind == VerdictKind::Good;
        }
        // Success jumps straight to MaxTries, which stops Take from marking the station again. One
        // failed channel makes the whole try count as failed, after all four were asked.
        tries_[station] = allRead ? MaxTries : tries_[station] + 1;
    }
    return true;
}
