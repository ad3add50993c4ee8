#pragma once

#include "alarms/AlarmRules.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The states of one alarm, as plants know them: it rises unacknowledged, is
// acknowledged while active or after it cleared, and is normal again only
// once it has both cleared and been acknowledged.
enum class AlarmState : std::uint8_t { Normal, ActiveUnacknowledged, ActiveAcknowledged, ClearedUnacknowledged };

inline bool IsActive(AlarmState state)
{
    return state == AlarmState::ActiveUnacknowledged || state == AlarmState::ActiveAcknowledged;
}

// The four readings of one poll in hundredths of a volt; none where a reading
// could not be read (no reply, a bad reply, the instrument's 65535).
using AlarmReadings = std::array<std::optional<int>, 4>;

// One alarm: a rule on one channel (a stale rule for every channel makes four).
struct AlarmPoint {
    int rule = 0;    // index into the rules
    int channel = 1; // 1..4
    AlarmKind kind = AlarmKind::High;
    int limit = 0;
    AlarmState state = AlarmState::Normal;
    std::optional<int> value; // the last good reading of the channel
    QDateTime since;          // when it last rose; invalid while it never did
};

// A change of state, as it is kept and shown.
struct AlarmTransition {
    int point = 0;
    QDateTime time;
    int channel = 1;
    AlarmKind kind = AlarmKind::High;
    int limit = 0;
    std::optional<int> value; // the reading that made it; none for staleness and acknowledgements without one
    AlarmState from = AlarmState::Normal;
    AlarmState to = AlarmState::Normal;
    QString operatorName; // acknowledgements only

    bool operator==(const AlarmTransition&) const = default;
};

// The rules applied to the readings. Pure: time comes in as monotonic
// milliseconds beside the wall time that is kept, so a test drives it
// without waiting.
//
// A limit rises once its condition has held for the rule's delay (a high
// limit: the reading above it; a low one: below it) and clears once the
// reading is back past the limit by the deadband. Only good readings count
// toward a limit; one that cannot be read neither raises, holds back nor
// clears it. A stale rule rises when a channel had no good reading for that
// many seconds, counted from the first poll, and clears with the next good one.
class AlarmEvaluator {
public:
    explicit AlarmEvaluator(const QList<AlarmRule>& rules);

    // One measurement poll.
    QList<AlarmTransition> Take(const AlarmReadings& readings, std::int64_t ms, const QDateTime& time);
    // Time passing without a poll: only staleness can change.
    QList<AlarmTransition> Tick(std::int64_t ms, const QDateTime& time);
    // Another user of the line (a scan) holds it from ms: no poll can come, so
    // staleness waits; released, it counts on without the time held.
    void HoldStaleness(std::int64_t ms);
    void ReleaseStaleness(std::int64_t ms);
    bool StalenessHeld() const { return heldSince_.has_value(); }

    // The operator acknowledges one alarm, or every one that waits for it.
    std::optional<AlarmTransition> Acknowledge(int point, const QString& operatorName, const QDateTime& time);
    QList<AlarmTransition> AcknowledgeAll(const QString& operatorName, const QDateTime& time);
    // The rules are replaced: every alarm not yet over ends, under the name of
    // the operator who replaced them, so that no change of state goes unkept.
    QList<AlarmTransition> Retire(const QString& operatorName, const QDateTime& time);

    const QList<AlarmPoint>& Points() const { return points_; }
    const QList<AlarmRule>& Rules() const { return rules_; }
    int ActiveCount() const;
    // The active alarms as the recording and the broker carry them: "ch2:high;ch4:stale".
    QString ActiveText() const;

private:
    struct Pending {
        std::optional<std::int64_t> since; // the condition has held from then on
    };

    void Move(int point, AlarmState to, const QDateTime& time, std::optional<int> value,
              QList<AlarmTransition>& out, const QString& operatorName = {});
    void Judge(int point, std::optional<int> reading, std::int64_t ms, const QDateTime& time,
               QList<AlarmTransition>& out);
    void JudgeStale(int point, std::int64_t ms, const QDateTime& time, QList<AlarmTransition>& out);

    QList<AlarmRule> rules_;
    QList<AlarmPoint> points_;
    QList<Pending> pending_;
    std::array<std::optional<std::int64_t>, 4> lastGood_{}; // per channel; from the first poll on
    bool polled_ = false;
    std::optional<std::int64_t> heldSince_;
};

// The readings of a measurement poll as the alarms take them, from the tile
// registers and whether the reply was good (or good with bytes after it);
// none for another exchange.
struct ExchangeRecord;
std::optional<AlarmReadings> AlarmReadingsOf(const ExchangeRecord& record);
