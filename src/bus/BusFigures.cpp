/*
 * Condenses the stream of measurement polls into per-station figures and a poll rate for the whole
 * line. Take updates both from each record, and the other methods read or clear what it has
 * gathered.
 */
#include "bus/BusFigures.h"

#include "bus/LineFloor.h"
#include "codec/Frames.h"

#include <algorithm>

void BusFigures::Take(const ExchangeRecord& record, const LineSettings& line)
{
    if (record.kind != ExchangeKind::MeasurementPoll)
        return;
    Station& station = stations_[record.station];
    station.verdict = record.verdict;
    station.responseMicros = record.responseMicros;
    station.counts.Count(record.verdict, record.responseMicros);
    station.replyCharacters = ExpectedReplyLength(record.request).value_or(0);
    // A failed poll changes the verdict and counts but leaves the last good readings standing.
    if (record.verdict.kind == VerdictKind::Good)
        station.registers = TileRegistersOf(record.registers);
    if (record.verdict.kind == VerdictKind::Good && record.responseMicros) {
        if (const std::optional<std::int64_t> turnaround =
                TurnaroundOf(*record.responseMicros, station.replyCharacters, line)) {
            station.turnarounds.append(*turnaround);
            if (station.turnarounds.size() > TurnaroundsKept)
                station.turnarounds.removeFirst();
            QList<std::int64_t> sorted = station.turnarounds;
            std::sort(sorted.begin(), sorted.end());
            // With nine values this is index 4, the middle one; with an even number, such as four,
            // index 2 is the upper of the two middle ones.
            station.turnaroundMicros = sorted[sorted.size() / 2];
        }
    }
    ends_.push_back(record.endedMicros);
    // Two ends always stay, so a line polled more slowly than the span still has a rate.
    while (ends_.size() > 2 && ends_.back() - ends_.front() > RateSpanMicros)
        ends_.pop_front();
}

const BusFigures::Station* BusFigures::Of(std::uint8_t station) const
{
    const auto found = stations_.find(station);
    return found == stations_.end() ? nullptr : &found->second;
}

std::optional<double> BusFigures::PollsPerSecond() const
{
    if (ends_.size() < 2 || ends_.back() <= ends_.front())
        return std::nullopt;
    // Intervals are counted, not polls: 11 ends spread over 2 seconds make 10 intervals, or 5
    // polls a second.
    return static_cast<double>(ends_.size() - 1) * 1e6 / static_cast<double>(ends_.back() - ends_.front());
}

void BusFigures::Clear()
{
    stations_.clear();
    ends_.clear();
}
