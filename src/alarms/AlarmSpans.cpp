/*
 * Keeps the distinct high and low limits and the time spans of active alarms, opening and closing
 * spans by point as transitions arrive in order.
 */
#include "alarms/AlarmSpans.h"

void AlarmSpans::SetRules(const QList<AlarmRule>& rules)
{
    limits_.clear();
    for (const AlarmRule& rule : rules) {
        const AlarmLimitLine line{rule.channel, rule.kind, rule.limit};
        if (rule.kind != AlarmKind::Stale && !limits_.contains(line))
            limits_ << line;
    }
    spans_.clear();
    open_.clear();
    dropped_ = 0;
}

void AlarmSpans::Take(const QList<AlarmTransition>& transitions)
{
    for (const AlarmTransition& t : transitions) {
        const std::int64_t ms = t.time.toMSecsSinceEpoch();
        if (!IsActive(t.from) && IsActive(t.to)) {
            // Numbers count dropped spans too: with 100 dropped and 5 held, the new one is 105,
            // found later at 105 - dropped_.
            open_[t.point] = dropped_ + spans_.size();
            spans_.push_back(AlarmSpan{t.channel, t.kind, ms, std::nullopt});
        } else if (IsActive(t.from) && !IsActive(t.to)) {
            const auto open = open_.find(t.point);
            if (open == open_.end())
                continue;
            // A span may have been dropped while still active; then only its entry in open_ goes.
            if (open->second >= dropped_)
                spans_[std::size_t(open->second - dropped_)].toMs = ms;
            open_.erase(open);
        }
    }
    while (spans_.size() > MaxSpans) {
        spans_.pop_front();
        ++dropped_;
    }
}
