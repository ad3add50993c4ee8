/*
 * Turns polls and passing time into changes of alarm state. The constructor expands the rules into
 * points, and a point's index also serves pending_ and names the point in transitions. Take judges
 * every point against a poll, Tick only the stale ones between polls, and a change from either, or
 * from an operator, goes through Move, which records it. Tick does nothing until the first Take
 * has started the staleness clocks.
 */
#include "alarms/AlarmEvaluator.h"

#include "acquisition/DoData.h"
#include "codec/ReadingText.h"
#include "exchange/ExchangeRecord.h"

#include <QStringList>

#include <algorithm>

AlarmEvaluator::AlarmEvaluator(const QList<AlarmRule>& rules) : rules_(rules)
{
    for (int r = 0; r < rules_.size(); ++r) {
        const AlarmRule& rule = rules_[r];
        // Channel 0 is spread over channels 1 to 4, so one stale rule becomes four points, each
        // with a state and an acknowledgement of its own.
        const int first = rule.channel == 0 ? 1 : rule.channel;
        const int last = rule.channel == 0 ? 4 : rule.channel;
        for (int channel = first; channel <= last; ++channel) {
            AlarmPoint point;
            point.rule = r;
            point.channel = channel;
            point.kind = rule.kind;
            point.limit = rule.limit;
            points_ << point;
            pending_ << Pending{};
        }
    }
}

QList<AlarmTransition> AlarmEvaluator::Take(const AlarmReadings& readings, std::int64_t ms, const QDateTime& time)
{
    // The first poll starts the clock of all four channels, read or not, so a channel that never
    // answers goes stale counted from here. JudgeStale dereferences lastGood_ and relies on this.
    if (!polled_) {
        polled_ = true;
        lastGood_.fill(ms);
    }
    // Must come before the points are judged, so that a good reading in this poll clears its stale
    // alarm at once.
    for (std::size_t c = 0; c < readings.size(); ++c) {
        if (readings[c])
            lastGood_[c] = ms;
    }
    QList<AlarmTransition> out;
    for (int p = 0; p < points_.size(); ++p) {
        const std::optional<int> reading = readings[static_cast<std::size_t>(points_[p].channel - 1)];
        if (reading)
            points_[p].value = reading;
        if (points_[p].kind == AlarmKind::Stale)
            JudgeStale(p, ms, time, out);
        else
            Judge(p, reading, ms, time, out);
    }
    return out;
}

QList<AlarmTransition> AlarmEvaluator::Tick(std::int64_t ms, const QDateTime& time)
{
    QList<AlarmTransition> out;
    if (!polled_ || heldSince_)
        return out;
    for (int p = 0; p < points_.size(); ++p) {
        if (points_[p].kind == AlarmKind::Stale)
            JudgeStale(p, ms, time, out);
    }
    return out;
}

void AlarmEvaluator::HoldStaleness(std::int64_t ms)
{
    if (!heldSince_)
        heldSince_ = ms;
}

void AlarmEvaluator::ReleaseStaleness(std::int64_t ms)
{
    if (!heldSince_)
        return;
    // Moving the last good times on by the time held keeps each channel's age: last good at 10000
    // and held from 12000 to 20000, it becomes 18000, and the age is 2000 ms as when the hold
    // began. A negative span counts as 0.
    const std::int64_t held = std::max<std::int64_t>(ms - *heldSince_, 0);
    heldSince_.reset();
    for (std::optional<std::int64_t>& last : lastGood_)
        if (last)
            *last += held;
}

void AlarmEvaluator::Judge(int p, std::optional<int> reading, std::int64_t ms, const QDateTime& time,
                           QList<AlarmTransition>& out)
{
    // pending_ is left alone, so a delay already running goes on across a poll without a reading.
    if (!reading)
        return;
    const AlarmRule& rule = rules_[points_[p].rule];
    const bool high = rule.kind == AlarmKind::High;
    const bool beyond = high ? *reading > rule.limit : *reading < rule.limit;
    // With a high limit of 4000 and a deadband of 50 the condition holds from 4001 and the alarm
    // clears at 3949 or less; in between, an active alarm stays active, so a reading hovering at
    // the limit does not make it flap.
    const bool back = high ? *reading < rule.limit - rule.deadband : *reading > rule.limit + rule.deadband;
    const AlarmState state = points_[p].state;
    if (IsActive(state)) {
        if (back)
            Move(p, state == AlarmState::ActiveAcknowledged ? AlarmState::Normal : AlarmState::ClearedUnacknowledged,
                 time, reading, out);
        return;
    }
    Pending& pending = pending_[p];
    if (!beyond) {
        pending.since.reset();
        return;
    }
    if (!pending.since)
        pending.since = ms;
    // A delay of 0 rises in the first poll beyond the limit, since the start was set to this same
    // ms.
    if (ms - *pending.since >= std::int64_t{rule.delaySeconds} * 1000) {
        pending.since.reset();
        Move(p, AlarmState::ActiveUnacknowledged, time, reading, out);
    }
}

void AlarmEvaluator::JudgeStale(int p, std::int64_t ms, const QDateTime& time, QList<AlarmTransition>& out)
{
    const AlarmPoint& point = points_[p];
    const std::int64_t last = *lastGood_[static_cast<std::size_t>(point.channel - 1)];
    const bool stale = ms - last >= std::int64_t{point.limit} * 1000;
    // A rise carries no value, as no reading caused it; a clear carries the reading Take stored in
    // the point before judging it.
    if (!IsActive(point.state) && stale)
        Move(p, AlarmState::ActiveUnacknowledged, time, std::nullopt, out);
    else if (IsActive(point.state) && !stale)
        Move(p, point.state == AlarmState::ActiveAcknowledged ? AlarmState::Normal : AlarmState::ClearedUnacknowledged,
             time, point.value, out);
}

void AlarmEvaluator::Move(int p, AlarmState to, const QDateTime& time, std::optional<int> value,
                          QList<AlarmTransition>& out, const QString& operatorName)
{
    AlarmPoint& point = points_[p];
    if (to == AlarmState::ActiveUnacknowledged)
        point.since = time;
    // Recorded before the state is overwritten, since the transition needs the old one as its
    // from.
    out << AlarmTransition{p, time, point.channel, point.kind, point.limit, value, point.state, to, operatorName};
    point.state = to;
}

std::optional<AlarmTransition> AlarmEvaluator::Acknowledge(int p, const QString& operatorName, const QDateTime& time)
{
    if (p < 0 || p >= points_.size())
        return std::nullopt;
    const AlarmState state = points_[p].state;
    QList<AlarmTransition> out;
    if (state == AlarmState::ActiveUnacknowledged)
        Move(p, AlarmState::ActiveAcknowledged, time, points_[p].value, out, operatorName);
    else if (state == AlarmState::ClearedUnacknowledged)
        Move(p, AlarmState::Normal, time, points_[p].value, out, operatorName);
    // A normal or already acknowledged alarm leaves the list empty, so acknowledging twice records
    // nothing the second time.
    if (out.isEmpty())
        return std::nullopt;
    return out.front();
}

QList<AlarmTransition> AlarmEvaluator::AcknowledgeAll(const QString& operatorName, const QDateTime& time)
{
    QList<AlarmTransition> out;
    for (int p = 0; p < points_.size(); ++p) {
        if (std::optional<AlarmTransition> t = Acknowledge(p, operatorName, time))
            out << *t;
    }
    return out;
}

QList<AlarmTransition> AlarmEvaluator::Retire(const QString& operatorName, const QDateTime& time)
{
    QList<AlarmTransition> out;
    for (int p = 0; p < points_.size(); ++p) {
        if (points_[p].state != AlarmState::Normal)
            Move(p, AlarmState::Normal, time, points_[p].value, out, operatorName);
    }
    return out;
}

int AlarmEvaluator::ActiveCount() const
{
    int count = 0;
    for (const AlarmPoint& point : points_)
        count += IsActive(point.state) ? 1 : 0;
    return count;
}

QString AlarmEvaluator::ActiveText() const
{
    QStringList active;
    for (int channel = 1; channel <= 4; ++channel) {
        for (const AlarmKind kind : {AlarmKind::High, AlarmKind::Low, AlarmKind::Stale}) {
            for (const AlarmPoint& point : points_) {
                if (point.channel == channel && point.kind == kind && IsActive(point.state)) {
                    active << QStringLiteral("ch%1:%2").arg(channel).arg(KindName(kind));
                    // Two active high alarms on one channel, say at 40.00 and 45.00, give a single
                    // entry.
                    break;
                }
            }
        }
    }
    return active.join(u';');
}

std::optional<AlarmReadings> AlarmReadingsOf(const ExchangeRecord& record)
{
    if (record.kind != ExchangeKind::MeasurementPoll)
        return std::nullopt;
    // All four start empty. A failed poll returns them so, and Take can still judge staleness on
    // it, unlike the nullopt of another exchange.
    AlarmReadings readings;
    // A good frame followed by stray bytes still gave the tiles its values;
    // any other fault leaves nothing to trust.
    if (record.verdict.kind != VerdictKind::Good && record.verdict.kind != VerdictKind::ExtraBytes)
        return readings;
    const TileRegisters registers = TileRegistersOf(record.registers);
    for (std::size_t c = 0; c < registers.size(); ++c) {
        if (registers[c] && *registers[c] != NoValueRegister)
            readings[c] = *registers[c];
    }
    return readings;
}
