#include "ui/recording/RecordingControls.h"

#include "exchange/ExchangeGate.h"
#include "recording/RecordFiles.h"
#include "shared/MessageBoxes.h"
#include "texts/RecordingTexts.h"
#include "ui/trend/TrendWindow.h"

#include <QDir>
#include <QPushButton>

RecordingControls::RecordingControls(const QString& appFolder, MessageBoxes& boxes, ExchangeGate& gate,
                                     QWidget* window, SinkFactory sinks)
    : boxes_(boxes), gate_(gate), window_(window), recordsFolder_(RecordsFolder(appFolder)),
      recorder_(recordsFolder_, sinks), sinks_(std::move(sinks))
{
    connect(&recorder_, &Recorder::failed, this, &RecordingControls::Failed);
    connect(&recorder_, &Recorder::fileStarted, this, &RecordingControls::ShowRecordState);
}

// The trend window draws from the store, so it goes first.
RecordingControls::~RecordingControls()
{
    delete trend_;
    for (const auto& [station, recording] : stations_)
        delete recording->trend;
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

void RecordingControls::Polled(const PollSample& sample)
{
    store_.Add(sample.time.toMSecsSinceEpoch(), sample.registers);
    recorder_.Record(sample);
    if (trend_)
        trend_->PollAdded();
}

void RecordingControls::StationPolled(const PollSample& sample)
{
    StationRecording& recording = StationOf(sample.station);
    recording.store.Add(sample.time.toMSecsSinceEpoch(), sample.registers);
    recording.recorder->Record(sample);
    if (recording.trend)
        recording.trend->PollAdded();
}

void RecordingControls::OpenStationTrend(std::uint8_t station, const QString& title)
{
    StationRecording& recording = StationOf(station);
    if (!recording.trend) {
        recording.trend = new TrendWindow(recording.store, boxes_, gate_, window_);
        recording.trend->SetRecordsFolder(recordsFolder_);
        recording.trend->setWindowTitle(title);
    }
    recording.trend->show();
    recording.trend->raise();
    recording.trend->activateWindow();
}

const TrendStore* RecordingControls::StationStore(std::uint8_t station) const
{
    const auto found = stations_.find(station);
    return found == stations_.end() ? nullptr : &found->second->store;
}

Recorder* RecordingControls::StationRecords(std::uint8_t station)
{
    const auto found = stations_.find(station);
    return found == stations_.end() ? nullptr : found->second->recorder.get();
}

// Made at the station's first poll, recording if the toggle is on.
RecordingControls::StationRecording& RecordingControls::StationOf(std::uint8_t station)
{
    std::unique_ptr<StationRecording>& recording = stations_[station];
    if (!recording) {
        WriterLimits limits;
        limits.station = station;
        recording = std::make_unique<StationRecording>(new Recorder(recordsFolder_, sinks_, limits));
        connect(recording->recorder.get(), &Recorder::failed, this, &RecordingControls::Failed);
        if (recorder_.Recording())
            recording->recorder->Start();
    }
    return *recording;
}

void RecordingControls::SetRecording(bool on)
{
    if (on)
        recorder_.Start();
    else
        recorder_.Stop();
    for (const auto& [station, recording] : stations_) {
        if (on)
            recording->recorder->Start();
        else
            recording->recorder->Stop();
    }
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
        trend_ = new TrendWindow(store_, boxes_, gate_, window_);
        trend_->SetRecordsFolder(recordsFolder_);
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
    if (recorder_.Recording() && !recorder_.CurrentFile().isEmpty())
        record_->setToolTip(RecordingTexts::RecordButtonTipFile().arg(QDir::toNativeSeparators(recorder_.CurrentFile())));
    else
        record_->setToolTip(RecordingTexts::RecordButtonTip());
}

TrendWindow* RecordingControls::Trend() const
{
    return trend_;
}
