/*
 * Keeps polls in time order and turns a stretch of them into lines to draw. Add keeps the order
 * that the binary searches of LowerBound and UpperBound rely on, and drops old points at the
 * front. TrendLines uses those searches to find the visible points, then passes them on as they
 * are or reduces them to two a column.
 */
#include "recording/TrendStore.h"

#include "codec/ReadingText.h"

#include <algorithm>

namespace {

double Volts(std::uint16_t v)
{
    return v / 100.0;
}

} // namespace

TrendStore::TrendStore(std::int64_t keepMs, std::size_t maxPoints) : keepMs_(keepMs), maxPoints_(maxPoints) {}

void TrendStore::Add(std::int64_t ms, const TileRegisters& registers)
{
    TrendPoint point;
    // A time that went back is raised to the newest one, so the points never run backwards.
    point.ms = points_.empty() ? ms : std::max(ms, points_.back().ms);
    for (std::size_t k = 0; k < registers.size(); ++k) {
        // The tile shows 65535 as 00.00, so the trend does too; the value itself then marks "none".
        const auto& v = registers[k];
        point.values[k] = v ? ShownRegister(*v) : NoValue;
    }
    points_.push_back(point);
    // The limits must leave room for the point just added, which ends the loop: maxPoints at least
    // 1 and keepMs not negative.
    while (points_.size() > maxPoints_ || points_.front().ms < point.ms - keepMs_)
        points_.pop_front();
}

std::size_t TrendStore::LowerBound(std::int64_t ms) const
{
    return static_cast<std::size_t>(
        std::lower_bound(points_.begin(), points_.end(), ms,
                         [](const TrendPoint& p, std::int64_t t) { return p.ms < t; }) -
        points_.begin());
}

std::size_t TrendStore::UpperBound(std::int64_t ms) const
{
    return static_cast<std::size_t>(
        std::upper_bound(points_.begin(), points_.end(), ms,
                         [](std::int64_t t, const TrendPoint& p) { return t < p.ms; }) -
        points_.begin());
}

std::optional<std::size_t> TrendStore::Nearest(std::int64_t ms) const
{
    if (points_.empty())
        return std::nullopt;
    const std::size_t after = LowerBound(ms);
    if (after == 0)
        return 0;
    if (after == points_.size())
        return after - 1;
    // A tie goes to the earlier point: between 100 and 200, 150 gives 100.
    return ms - points_[after - 1].ms <= points_[after].ms - ms ? after - 1 : after;
}

QList<QList<QPointF>> TrendLines(const TrendStore& store, int channel, std::int64_t from, std::int64_t to, int columns)
{
    QList<QList<QPointF>> lines;
    if (channel < 0 || channel > 3 || to < from || columns < 1)
        return lines;
    const auto k = static_cast<std::size_t>(channel);
    const std::size_t begin = store.LowerBound(from);
    const std::size_t end = store.UpperBound(to);
    if (end <= begin)
        return lines;
    bool broken = true; // the next point starts a line of its own
    const auto add = [&lines, &broken](const TrendPoint& p, std::uint16_t v) {
        if (broken)
            lines.append(QList<QPointF>());
        broken = false;
        lines.back().append(QPointF(static_cast<double>(p.ms), Volts(v)));
    };
    // Few enough points are drawn singly, since reducing them would save nothing.
    if (end - begin <= 2 * static_cast<std::size_t>(columns)) {
        for (std::size_t i = begin; i < end; ++i) {
            const TrendPoint& p = store.At(i);
            if (p.values[k] == TrendStore::NoValue)
                broken = true;
            else
                add(p, p.values[k]);
        }
        return lines;
    }
    // Integer column arithmetic: every point falls in the column it starts, so the loop always advances.
    const std::int64_t span = to - from + 1;
    const std::int64_t n = columns;
    std::size_t i = begin;
    std::size_t last = begin;
    while (i < end) {
        const std::int64_t column = (store.At(i).ms - from) * n / span;
        // Rounded up to the first millisecond of the next column. With from 0, a span of 10 and 3
        // columns, 4 ms falls in column 1, which ends before 7.
        const std::int64_t columnEnd = from + ((column + 1) * span + n - 1) / n;
        // The index end stands for no value found yet in this column.
        std::size_t low = end;
        std::size_t high = end;
        for (; i < end && store.At(i).ms < columnEnd; ++i) {
            const std::uint16_t v = store.At(i).values[k];
            if (v == TrendStore::NoValue)
                continue;
            if (low == end)
                low = high = i;
            if (v < store.At(low).values[k])
                low = i;
            if (v > store.At(high).values[k])
                high = i;
        }
        // A column of polls without a value for the channel is a gap as wide as it.
        if (low == end) {
            broken = true;
            continue;
        }
        // The earlier of the two extremes is added first, so the line never runs back in time; a
        // single extreme is added once.
        last = std::max(low, high);
        add(store.At(std::min(low, high)), store.At(std::min(low, high)).values[k]);
        if (low != high)
            add(store.At(last), store.At(last).values[k]);
    }
    // The newest poll ends the line, so a trend that follows the polls shows it at its right edge.
    for (std::size_t j = end; !broken && j-- > begin && j > last;) {
        // Goes back from the newest poll to the first one with a value, stopping at the last point
        // drawn so that it is not added twice. After a column that was a gap, nothing is added.
        if (store.At(j).values[k] != TrendStore::NoValue) {
            add(store.At(j), store.At(j).values[k]);
            break;
        }
    }
    return lines;
}
