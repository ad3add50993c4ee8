#pragma once

#include "alarms/AlarmEvaluator.h"
#include "alarms/AlarmJournal.h"
#include "alarms/AlarmRules.h"
#include "alarms/AlarmSpans.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>

class HistoryWriter;
struct ExchangeRecord;

// The alarms of the folder's alarms.set over the polls of the main station:
// the evaluator, the stale tick without polls, the spans the trend shades
// and the journal every transition is kept in (alarms.csv, or history.db
// once given).
class AlarmWatch : public QObject {
    Q_OBJECT

public:
    explicit AlarmWatch(const QString& folder);

    void Take(const ExchangeRecord& record);
    // Acknowledgements are kept under this name.
    void SetOperator(const QString& name) { operator_ = name; }
    // Transitions are kept in history.db from now on.
    void UseHistory(HistoryWriter& history);

    const AlarmEvaluator& Evaluator() const { return *evaluator_; }
    // The limits and the spans the alarms were active in.
    const AlarmSpans& Spans() const { return spans_; }
    QString ActiveText() const { return evaluator_->ActiveText(); }
    // What was wrong with alarms.set; none once new rules are in force.
    const QStringList& Problems() const { return problems_; }

    void Acknowledge(int point);
    void AcknowledgeAll();
    // New rules start from normal: the alarms of the old ones end with them, kept as they end.
    void UseRules(const QList<AlarmRule>& rules);
    // While another user of the line (a scan) holds it, staleness waits.
    void HoldStaleness(bool held);
    bool StalenessHeld() const { return evaluator_->StalenessHeld(); }

signals:
    // After every change of state (none with new rules), with the station
    // of the last poll and the active alarms as ActiveText gives them.
    void Transitioned(const QList<AlarmTransition>& transitions, std::uint8_t station, const QString& active);
    // Staleness began or ended waiting for the line.
    void StalenessHeldChanged(bool held);
    // A transition could not be kept: told once a failure, in words.
    void JournalFailed(const QString& message);

private:
    void Apply(const QList<AlarmTransition>& transitions);
    void Tick();

    std::unique_ptr<AlarmEvaluator> evaluator_;
    std::unique_ptr<AlarmJournal> journal_;
    AlarmSpans spans_;
    QString operator_;
    std::uint8_t station_ = 0; // of the last poll
    QTimer tick_;              // staleness without polls
    QStringList problems_;
    QString journalProblem_; // the last failure told, so one failure is told once
};
