/*
 * Ties the record toggle and the trend button to the readings output, and keeps the trend windows
 * drawn from its stores. Signals drive it: a failure switches recording off, a started file
 * refreshes the toggle's tooltip, and an added reading polls the one window it belongs to. Trend
 * windows are made on first opening and held in QPointers, which turn null when a window is
 * destroyed, so the code tests them before use.
 */
#include "ui/recording/RecordingControls.h"

#include "exchange/ExchangeGate.h"
#include "shared/MessageBoxes.h"
#include "texts/RecordingTexts.h"
#include "ui/trend/TrendWindow.h"

#include <QDir>
#include <QPushButton>

RecordingControls::RecordingControls(ReadingsOutput& readings, MessageBoxes& boxes, ExchangeGate& gate, QWidget* window)
    : readings_(readings), boxes_(boxes), gate_(gate), window_(window)
{
    connect(&readings_, &ReadingsOutput::Failed, this, &RecordingControls::Failed);
    connect(&readings_, &ReadingsOutput::FileStarted, this, &RecordingControls::ShowRecordState);
    connect(&readings_, &ReadingsOutput::Added, this, &RecordingControls::Added);
}

// The trend windows draw from the stores, so they go first.
RecordingControls::~RecordingControls()
{
    // Deleting a null QPointer does nothing, so windows that were never opened need no test. Left
    // to their parent window_, the others could outlive the stores.
    delete trend_;
    for (const auto& [station, trend] : stationTrends_)
        delete trend;
}

void RecordingControls::Attach(QPushButton* record, QPushButton* trend)
{
    record_ = record;
    trendButton_ = trend;
    record_->setObjectName(QStringLiteral("cmdRecord"));
    record_->setCheckable(true);
    trendButton_->setObjectName(QStringLiteral("cmdTrend"));
    trendButton_->setToolTip(RecordingTexts::TrendButtonTip());
    connect(record_, &QPushButton::toggled, this, &RecordingControls::SetRecording);
    connect(trendButton_, &QPushButton::clicked, this, &RecordingControls::OpenTrend);
    ShowRecordState();
}

void RecordingControls::Added(std::uint8_t station, bool main)
{
    if (main) {
        if (trend_)
            trend_->PollAdded();
        return;
    }
    // A lookup with find, since operator[] would add an empty entry for a station whose trend was
    // never opened.
    const auto found = stationTrends_.find(station);
    if (found != stationTrends_.end() && found->second)
        found->second->PollAdded();
}

void RecordingControls::OpenStationTrend(std::uint8_t station, const QString& title)
{
    // A reference into the map: a new station gets a null entry here, and the window made below is
    // stored in it. The title is set only then, so a later call with another title keeps the
    // first.
    QPointer<TrendWindow>& trend = stationTrends_[station];
    if (!trend) {
        trend = new TrendWindow(readings_.StoreOf(station), boxes_, gate_, window_);
        trend->SetRecordsFolder(readings_.Folder());
        trend->setWindowTitle(title);
    }
    trend->show();
    trend->raise();
    trend->activateWindow();
}

void RecordingControls::SetRecording(bool on)
{
    readings_.SetRecording(on);
    // setChecked emits toggled, which enters this method once more; by then the button agrees with
    // on, so the second pass stops here. A click arrives with the button already changed.
    if (record_ && record_->isChecked() != on)
        record_->setChecked(on);
    ShowRecordState();
}

void RecordingControls::SetAlarms(const AlarmSpans* alarms)
{
    alarms_ = alarms;
    if (trend_)
        trend_->SetAlarms(alarms_);
}

void RecordingControls::OpenTrend()
{
    if (!trend_) {
        trend_ = new TrendWindow(readings_.Store(), boxes_, gate_, window_);
        trend_->SetRecordsFolder(readings_.Folder());
        // Alarms may be set before the window exists; SetAlarms has kept the pointer for this
        // moment.
        if (alarms_)
            trend_->SetAlarms(alarms_);
    }
    trend_->show();
    trend_->raise();
    trend_->activateWindow();
}

// The toggle comes up at once; the message waits until no exchange runs, so
// that its box never holds up a poll in the middle.
void RecordingControls::Failed(const QString& message)
{
    SetRecording(false);
    gate_.WhenFree(QString(), [this, message] { boxes_.Show(message, RecordingTexts::MessageTitle(), MessageIcon::Warning); });
}

void RecordingControls::ShowRecordState()
{
    if (!record_)
        return;
    const Recorder& recorder = readings_.Records();
    if (recorder.Recording() && !recorder.CurrentFile().isEmpty())
        record_->setToolTip(RecordingTexts::RecordButtonTipFile().arg(QDir::toNativeSeparators(recorder.CurrentFile())));
    else
        record_->setToolTip(RecordingTexts::RecordButtonTip());
}

TrendWindow* RecordingControls::Trend() const
{
    return trend_;
}
