#pragma once

#include "alarms/AlarmEvaluator.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>

// A limit as the trend draws it: a level on a channel.
struct AlarmLimitLine {
    int channel = 1;
    AlarmKind kind = AlarmKind::High;
    int limit = 0; // hundredths of a volt

    bool operator==(const AlarmLimitLine&) const = default;
};

// A stretch of time in which an alarm was active, for the trend to shade.
struct AlarmSpan {
    int channel = 1;
    AlarmKind kind = AlarmKind::High;
    std::int64_t fromMs = 0;            // milliseconds since the epoch
    std::optional<std::int64_t> toMs;   // none while it is still active

    bool operator==(const AlarmSpan&) const = default;
};

// The limits of the rules and the spans the alarms were active in, from the
// transitions; the oldest spans go beyond a bound, as the trend's store does.
class AlarmSpans {
public:
    static constexpr std::size_t MaxSpans = 10000;

    // New rules: their limits, and no span (the evaluator starts anew).
    void SetRules(const QList<AlarmRule>& rules);
    void Take(const QList<AlarmTransition>& transitions);

    const QList<AlarmLimitLine>& Limits() const { return limits_; }
    const std::deque<AlarmSpan>& Spans() const { return spans_; }

private:
    QList<AlarmLimitLine> limits_;
    std::deque<AlarmSpan> spans_;
    std::map<int, std::uint64_t> open_; // point -> number of its open span
    std::uint64_t dropped_ = 0;         // spans dropped from the front, so numbers stay valid
};
