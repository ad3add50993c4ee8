/*
 * Carries one request to a station and its reply over the port, then publishes the exchange as a
 * record. The reply is gathered until it is judged complete, the port closes or the wait runs out;
 * an incomplete one is followed by listening for late bytes. Leaving early through a refused write
 * or a cut wait publishes nothing.
 */
#include "bus/StationExchange.h"

#include "acquisition/DoData.h"
#include "codec/Frames.h"
#include "codec/ReplyVerdict.h"
#include "exchange/ExchangeRecords.h"

bool StationAnswered(const Verdict& verdict)
{
    return IsComplete(verdict) && verdict.kind != VerdictKind::OtherStation;
}

StationOutcome RunStationExchange(const QByteArray& request, std::uint8_t registerCount, const StationTiming& timing,
                                  SerialComponent& port, const AwaitEvents& await, ExchangeRecords& records,
                                  const std::function<std::int64_t()>& now, ExchangeKind kind)
{
    StationOutcome outcome;
    outcome.portOpen = port.PortOpen();
    if (!outcome.portOpen)
        return outcome;
    // As the main poll: a refused step is passed over, only a refused write ends it.
    port.SetInputLen(0);
    port.SetInBufferCount(0);
    port.SetInputMode(1);
    port.SetRThreshold(ExpectedReplyLength(request).value_or(0));
    // A refused write returns with portOpen set and no record, which is how a caller can tell it
    // from a closed port.
    if (!port.SetOutput(request).ok())
        return outcome;
    const std::int64_t deadline = now() + timing.replyWaitMicros;

    QByteArray reply;
    const auto take = [&port](QByteArray& into) {
        const CommValue<QByteArray> input = port.Input();
        if (input.ok())
            into += input.value;
    };
    for (;;) {
        // Input is taken before the time is checked, so bytes that came during the last wait still
        // count.
        take(reply);
        if (IsComplete(JudgeReply(request, reply)) || !port.PortOpen())
            break;
        const std::int64_t left = deadline - now();
        if (left <= 0)
            break;
        if (!await(left)) {
            outcome.cut = true;
            return outcome;
        }
    }

    QByteArray late;
    if (!IsComplete(JudgeReply(request, reply)) && port.PortOpen()) {
        // Bounded by one more reply wait: a line that never falls quiet still ends.
        const std::int64_t listenUntil = now() + timing.replyWaitMicros;
        for (;;) {
            const std::optional<std::int64_t> last = port.Moments().lastByte;
            const std::int64_t at = now();
            // Without a last byte there is no quiet to wait for.
            if (!last || at - *last >= timing.gapMicros || at >= listenUntil)
                break;
            // Waits only for the rest of the gap: with a gap of 1750 us and a last byte 600 us
            // ago, 1150. A byte that comes meanwhile starts the gap anew.
            if (!await(timing.gapMicros - (at - *last))) {
                outcome.cut = true;
                return outcome;
            }
        }
        // Kept apart from reply, so that late bytes cannot complete it.
        take(late);
    }
    const LineMoments m = port.Moments();
    ExchangeRecord record = BuildRecord(kind, request, reply, late,
                                        DecodedRegisters(reply, registerCount),
                                        {m.discardedAt, m.written, m.drained, m.firstByte, m.lastByte}, m.discarded);
    record.bus = true;
    outcome.record = records.Publish(std::move(record));
    return outcome;
}
