#include "diagnostics/LineMonitor.h"

#include "shared/MonotonicClock.h"

#include <QDateTime>

#include <utility>

namespace {

// A copy of exactly the bytes: what a port hands over may sit in a buffer
// of many kilobytes, which the ring would otherwise keep for every frame.
QByteArray Compact(const QByteArray& bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

} // namespace

std::optional<ReplyTimes> TimesOf(const ExchangeTiming& timing)
{
    if (!timing.requestLeft || !timing.firstByte || !timing.lastByte)
        return std::nullopt;
    // Arrivals before the request had left belong to another exchange (the
    // discard that would have cleared them was refused): no time then.
    if (*timing.firstByte < *timing.requestLeft || *timing.lastByte < *timing.firstByte)
        return std::nullopt;
    return ReplyTimes{*timing.lastByte - *timing.requestLeft, *timing.firstByte - *timing.requestLeft};
}

LineMonitor::LineMonitor(std::size_t ringCapacity, MonotonicClock monotonic, WallClock wall)
    : monotonic_(monotonic ? std::move(monotonic) : MonotonicClock(&MonotonicMicros)),
      wall_(wall ? std::move(wall) : WallClock([] { return QDateTime::currentMSecsSinceEpoch(); })),
      ring_(ringCapacity)
{
}

// A moment of the monotonic clock as local time: taken back from now, so that
// a clock set meanwhile shifts the rows but never reorders one exchange.
std::int64_t LineMonitor::WallMs(std::optional<std::int64_t> micros) const
{
    const std::int64_t wallNow = wall_();
    if (!micros)
        return wallNow;
    return wallNow - (monotonic_() - *micros) / 1000;
}

Verdict LineMonitor::Record(const ExchangeRecord& record)
{
    if (!record.discarded.isEmpty()) {
        counters_.CountDiscarded(static_cast<int>(record.discarded.size()));
        TrafficFrame frame;
        frame.wallMs = WallMs(record.timing.discarded);
        frame.direction = Direction::Received;
        frame.bytes = Compact(record.discarded);
        frame.discarded = true;
        ring_.Append(std::move(frame));
    }

    const Verdict verdict = JudgeReply(record.request, record.reply);
    const std::optional<ReplyTimes> times = TimesOf(record.timing);
    counters_.Count(verdict);
    const std::uint8_t station = record.request.isEmpty() ? 0 : static_cast<std::uint8_t>(record.request[0]);
    stations_[station].Count(verdict, times ? std::optional(times->responseMicros) : std::nullopt);
    lastVerdict_ = verdict;
    if (verdict.kind == VerdictKind::Good && times)
        lastGoodTimes_ = times;

    TrafficFrame sent;
    sent.wallMs = WallMs(record.timing.written);
    sent.direction = Direction::Sent;
    sent.bytes = Compact(record.request);
    if (record.reply.isEmpty())
        sent.verdict = verdict;
    ring_.Append(std::move(sent));
    if (!record.reply.isEmpty()) {
        TrafficFrame received;
        received.wallMs = WallMs(record.timing.lastByte);
        received.direction = Direction::Received;
        received.bytes = Compact(record.reply);
        received.verdict = verdict;
        if (times)
            received.responseMicros = times->responseMicros;
        ring_.Append(std::move(received));
    }
    return verdict;
}

void LineMonitor::ResetCounters()
{
    counters_ = LineCounters{};
    stations_.clear();
    lastGoodTimes_.reset();
}
