#pragma once

#include "alarms/AlarmEvaluator.h"
#include "alarms/AlarmJournal.h"
#include "alarms/AlarmSpans.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>

struct ExchangeRecord;
class MessageBoxes;
class QCheckBox;
class QPushButton;
class QTableWidget;
class QWidget;
class StatusBar;

// The alarms of the console's folder: the evaluator over every poll, the
// pane "报警 N" in the status bar, the window "报警" it opens and the window
// "报警设置". Every transition is kept in the journal and told on.
class AlarmControls : public QObject {
    Q_OBJECT

public:
    AlarmControls(QString appFolder, StatusBar* bar, MessageBoxes& boxes, QWidget* window);
    ~AlarmControls() override;

    void Take(const ExchangeRecord& record);
    // Acknowledgements are kept under this name.
    void SetOperator(const QString& name) { operator_ = name; }
    // Where transitions are kept from now on (alarms.csv until then).
    void SetJournal(std::unique_ptr<AlarmJournal> journal) { journal_ = std::move(journal); }

    const AlarmEvaluator& Evaluator() const { return *evaluator_; }
    // The limits and the spans the alarms were active in, for the trend.
    const AlarmSpans& Spans() const { return spans_; }
    QString ActiveText() const { return evaluator_->ActiveText(); }
    QPushButton* Pane() const { return pane_; }
    QWidget* Window() const { return window_; }

    void ShowWindow();
    void ShowSettings();
    void Acknowledge(int point);
    void AcknowledgeAll();

signals:
    // After every change of state, with the station of the last poll and the
    // active alarms as ActiveText gives them.
    void Transitioned(const QList<AlarmTransition>& transitions, std::uint8_t station, const QString& active);

private:
    void Apply(const QList<AlarmTransition>& transitions);
    void Tick();
    void ShowPane();
    void FillWindow();
    void UseRules(const QList<AlarmRule>& rules);

    QString appFolder_;
    StatusBar* bar_;
    MessageBoxes& boxes_;
    QWidget* owner_;
    std::unique_ptr<AlarmEvaluator> evaluator_;
    std::unique_ptr<AlarmJournal> journal_;
    AlarmSpans spans_;
    QString operator_;
    std::uint8_t station_ = 0; // of the last poll
    QPushButton* pane_ = nullptr;
    QTimer tick_; // staleness without polls
    QPointer<QWidget> window_;
    QPointer<QWidget> settings_;
    QTableWidget* table_ = nullptr;
    QCheckBox* sound_ = nullptr;
    bool soundOn_ = false; // off until the operator asks for it
    QStringList problems_;   // what was wrong with alarms.set, for the window
    QString journalProblem_; // the last failure told, so one failure is told once
};
