#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

enum class AlarmKind : std::uint8_t { High, Low, Stale };

// One line of alarms.set. Limits and deadbands are in hundredths of a volt,
// the unit of the registers, so that comparing a reading with a limit is exact.
struct AlarmRule {
    int channel = 1; // 1..4; for a stale rule 0 stands for every channel
    AlarmKind kind = AlarmKind::High;
    int limit = 0;        // hundredths of a volt; a stale rule: seconds without a good reading
    int deadband = 0;     // hundredths of a volt the reading must come back past the limit
    int delaySeconds = 0; // how long the condition must hold before the alarm rises

    bool operator==(const AlarmRule&) const = default;
};

inline constexpr char AlarmsSetFile[] = "alarms.set";

// Bounds of a rule, checked on reading the file and in the settings window.
namespace AlarmBounds {
inline constexpr int Limit = 65535;     // |limit| in hundredths: the registers' range
inline constexpr int Deadband = 10000;  // 100.00 V
inline constexpr int Delay = 3600;      // s
inline constexpr int StaleSeconds = 86400;
inline constexpr int Rules = 64;
inline constexpr int Line = 256; // bytes; a longer line is no rule
} // namespace AlarmBounds

// The file's name for a kind ("high", "low", "stale") and back.
QString KindName(AlarmKind kind);
std::optional<AlarmKind> KindFromName(const QString& name);

// The rule that holds without alarms.set: every channel, stale after 5 s.
QList<AlarmRule> DefaultAlarmRules();

// Why a rule is out of bounds, or nothing.
std::optional<QString> RuleProblem(const AlarmRule& rule);

// Why a rule cannot stand beside the earlier ones, or nothing: it alarms at the
// same level of the same channel as one of them (each transition would be told
// twice), or its low limit lies above a high limit of its channel (a reading
// between them raises both). where(i) names earlier[i] for the operator.
std::optional<QString> ClashProblem(const QList<AlarmRule>& earlier, const AlarmRule& rule,
                                    const std::function<QString(qsizetype)>& where);

// Hundredths as the file writes them: -5.00, 40.50.
QString HundredthsText(int hundredths);
// A number with at most two decimals as hundredths ("40", "40.5", "-5.00");
// none for anything else or beyond |bound|.
std::optional<int> HundredthsOf(const QString& text, int bound);

struct AlarmRulesResult {
    QList<AlarmRule> rules;
    QStringList problems; // one a bad line, naming it and why
};

// alarms.set's bytes: one rule a line, `channel,"kind",limit,deadband,delay`
// or `channel,"stale",seconds`. A bad line is named and skipped; blank lines
// are no rules.
AlarmRulesResult ParseAlarmRules(const QByteArray& bytes);

// alarms.set in folder; without it the default rule holds, with no problem.
AlarmRulesResult LoadAlarmRules(const QString& folder);

// The file's bytes for the rules, in the order given.
QByteArray EncodeAlarmRules(const QList<AlarmRule>& rules);

// Replaces alarms.set in one step; returns why it failed.
std::optional<QString> SaveAlarmRules(const QString& folder, const QList<AlarmRule>& rules);
