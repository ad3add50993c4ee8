#pragma once

#include "recording/PollSample.h"

#include <QList>
#include <QPointF>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// One poll as the trend keeps it: 16 bytes.
struct TrendPoint {
    std::int64_t ms = 0;                 // milliseconds since the epoch
    std::array<std::uint16_t, 4> values{}; // hundredths of a volt as the tile shows them; NoValue where none arrived
};

// The polls of the session for the trend, oldest first, bounded in time and in
// number: at most keepMs back from the newest and at most maxPoints of them
// (polls are at least 200 ms apart, so the default holds 24 h of them).
class TrendStore {
public:
    static constexpr std::uint16_t NoValue = 0xFFFF;
    static constexpr std::int64_t DayMs = 24LL * 60 * 60 * 1000;
    static constexpr std::size_t DayOfPolls = 24 * 60 * 60 * 5;

    explicit TrendStore(std::int64_t keepMs = DayMs, std::size_t maxPoints = DayOfPolls);

    // A poll; a time before the newest one kept (the clock was set back) is
    // taken as the newest, so the store stays in order.
    void Add(std::int64_t ms, const TileRegisters& registers);

    std::size_t Size() const { return points_.size(); }
    bool Empty() const { return points_.empty(); }
    const TrendPoint& At(std::size_t i) const { return points_[i]; }
    const TrendPoint& Newest() const { return points_.back(); }
    const TrendPoint& Oldest() const { return points_.front(); }

    // Index of the first point at or after ms, and of the first after it.
    std::size_t LowerBound(std::int64_t ms) const;
    std::size_t UpperBound(std::int64_t ms) const;
    // The point nearest in time to ms.
    std::optional<std::size_t> Nearest(std::int64_t ms) const;

    std::int64_t KeepMs() const { return keepMs_; }
    std::size_t MaxPoints() const { return maxPoints_; }

private:
    std::int64_t keepMs_;
    std::size_t maxPoints_;
    std::deque<TrendPoint> points_;
};

// The points of one channel between from and to (inclusive) as drawn in a plot
// columns pixels wide, in volts against milliseconds since the epoch, as the
// lines that run between gaps. Up to two points a column are given as they
// are, and each poll without a value for the channel breaks the line; more are
// reduced to the lowest and the highest point of each column, in their order
// in time, so the line keeps every peak and a repaint costs the same for an
// hour as for a day, and a column of polls without a value breaks it. A gap is
// never bridged: a line of one point is a reading between two gaps.
QList<QList<QPointF>> TrendLines(const TrendStore& store, int channel, std::int64_t from, std::int64_t to,
                                 int columns);
