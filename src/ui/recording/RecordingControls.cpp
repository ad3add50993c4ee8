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
      recorder_(recordsFolder_, std::move(sinks))
{
    connect(&recorder_, &Recorder::failed, this, &RecordingControls::Failed);
    connect(&recorder_, &Recorder::fileStarted, this, &RecordingControls::ShowRecordState);
}

// The trend window draws from the store, so it goes first.
RecordingControls::~RecordingControls()
{
    delete trend_;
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

void RecordingControls::SetRecording(bool on)
{
    if (on)
        recorder_.Start();
    else
        recorder_.Stop();
    if (record_ && record_->isChecked() != on)
        record_->setChecked(on);
    ShowRecordState();
}

void RecordingControls::OpenTrend()
{
    if (!trend_) {
        trend_ = new TrendWindow(store_, boxes_, gate_, window_);
        trend_->SetRecordsFolder(recordsFolder_);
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
