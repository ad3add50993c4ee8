#include "diagnostics/LineMonitor.h"

#include <utility>

namespace {

// A copy of exactly the bytes: what a port hands over may sit in a buffer
// of many kilobytes, which the ring would otherwise keep for every frame.
QByteArray Compact(const QByteArray& bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

// A moment of the monotonic clock as local time: taken back from the end of
// the exchange, so that a clock set meanwhile shifts the rows but never
// reorders one exchange.
std::int64_t WallMs(const ExchangeRecord& record, std::optional<std::int64_t> micros)
{
    const std::int64_t ended = record.ended.isValid() ? record.ended.toMSecsSinceEpoch() : 0;
    if (!micros)
        return ended;
    return ended - (record.endedMicros - *micros) / 1000;
}

} // namespace

LineMonitor::LineMonitor(std::size_t ringCapacity) : ring_(ringCapacity) {}

void LineMonitor::Record(const ExchangeRecord& record)
{
    if (!record.discarded.isEmpty()) {
        counters_.CountDiscarded(static_cast<int>(record.discarded.size()));
        TrafficFrame frame;
        frame.wallMs = WallMs(record, record.timing.discarded);
        frame.direction = Direction::Received;
        frame.bytes = Compact(record.discarded);
        frame.discarded = true;
        ring_.Append(std::move(frame));
    }

    const Verdict& verdict = record.verdict;
    counters_.Count(verdict);
    stations_[record.station].Count(verdict, record.responseMicros);
    if (verdict.kind == VerdictKind::Good && record.responseMicros && record.firstByteMicros)
        lastGoodTimes_ = ReplyTimes{*record.responseMicros, *record.firstByteMicros};

    // A late reply shows as one frame: the bytes of the wait and those after it.
    const QByteArray reply = record.reply + record.late;
    TrafficFrame sent;
    sent.wallMs = WallMs(record, record.timing.written);
    sent.direction = Direction::Sent;
    sent.bytes = Compact(record.request);
    if (reply.isEmpty())
        sent.verdict = verdict;
    ring_.Append(std::move(sent));
    if (!reply.isEmpty()) {
        TrafficFrame received;
        received.wallMs = WallMs(record, record.timing.lastByte);
        received.direction = Direction::Received;
        received.bytes = Compact(reply);
        received.verdict = verdict;
        received.responseMicros = record.responseMicros;
        ring_.Append(std::move(received));
    }
}

void LineMonitor::ResetCounters()
{
    counters_ = LineCounters{};
    stations_.clear();
    lastGoodTimes_.reset();
}
