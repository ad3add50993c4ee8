/*
 * Turns polls, timer ticks and acknowledgements into alarm transitions and hands them on. These
 * paths ask the evaluator what changed and pass the answer to Apply, which journals first, then
 * updates the spans, then signals. The journal starts as a CSV file and can be replaced by the
 * history, which takes the transitions from then on.
 */
#include "pipeline/AlarmWatch.h"

#include "exchange/ExchangeRecord.h"
#include "recording/RecordFiles.h"
#include "shared/MonotonicClock.h"
#include "texts/AlarmTexts.h"

#include <QDir>

namespace {

constexpr int TickMs = 1000;

} // namespace

AlarmWatch::AlarmWatch(const QString& folder)
    : journal_(std::make_unique<AlarmCsvJournal>(
          QDir(RecordsFolder(folder)).filePath(QString::fromLatin1(AlarmsCsvFile))))
{
    AlarmRulesResult rules = LoadAlarmRules(folder);
    evaluator_ = std::make_unique<AlarmEvaluator>(rules.rules);
    spans_.SetRules(rules.rules);
    problems_ = std::move(rules.problems);
    tick_.setInterval(TickMs);
    connect(&tick_, &QTimer::timeout, this, &AlarmWatch::Tick);
}

void AlarmWatch::UseHistory(HistoryWriter& history)
{
    journal_ = std::make_unique<AlarmHistoryJournal>(history);
}

void AlarmWatch::Take(const ExchangeRecord& record)
{
    const std::optional<AlarmReadings> readings = AlarmReadingsOf(record);
    if (!readings)
        return;
    station_ = record.station;
    if (!tick_.isActive())
        tick_.start(); // staleness counts from the first poll
    Apply(evaluator_->Take(*readings, record.endedMicros / 1000, record.ended));
}

void AlarmWatch::Tick()
{
    Apply(evaluator_->Tick(MonotonicMicros() / 1000, QDateTime::currentDateTime()));
}

void AlarmWatch::Acknowledge(int point)
{
    if (std::optional<AlarmTransition> t = evaluator_->Acknowledge(point, operator_, QDateTime::currentDateTime()))
        Apply({*t});
}

void AlarmWatch::AcknowledgeAll()
{
    Apply(evaluator_->AcknowledgeAll(operator_, QDateTime::currentDateTime()));
}

void AlarmWatch::Apply(const QList<AlarmTransition>& transitions)
{
    if (transitions.isEmpty())
        return;
    for (const AlarmTransition& t : transitions) {
        const std::optional<QString> problem = journal_->Keep(t);
        // The same problem on consecutive transitions is signalled once. A transition that is kept
        // clears journalProblem_, so a later failure is told again even with the same words.
        if (problem && *problem != journalProblem_)
            emit JournalFailed(AlarmTexts::LogFailed(QString::fromLatin1(AlarmsCsvFile), *problem));
        journalProblem_ = problem.value_or(QString());
    }
    spans_.Take(transitions);
    emit Transitioned(transitions, station_, evaluator_->ActiveText());
}

void AlarmWatch::HoldStaleness(bool held)
{
    if (held == evaluator_->StalenessHeld())
        return;
    const std::int64_t ms = MonotonicMicros() / 1000;
    if (held)
        evaluator_->HoldStaleness(ms);
    else
        evaluator_->ReleaseStaleness(ms);
    emit StalenessHeldChanged(held);
}

void AlarmWatch::UseRules(const QList<AlarmRule>& rules)
{
    // The old evaluator must retire its alarms before it is replaced, so that their ends reach the
    // journal and the spans while the old rules still apply.
    Apply(evaluator_->Retire(operator_, QDateTime::currentDateTime()));
    const bool held = evaluator_->StalenessHeld();
    evaluator_ = std::make_unique<AlarmEvaluator>(rules);
    // A hold in progress is carried over to the new evaluator; without this, staleness would run
    // on while the line is still held.
    if (held)
        evaluator_->HoldStaleness(MonotonicMicros() / 1000);
    spans_.SetRules(rules);
    problems_.clear();
    // The next usable poll starts the timer again in Take, so the new rules count staleness from
    // that poll.
    tick_.stop();
    emit Transitioned({}, station_, evaluator_->ActiveText());
}
