#pragma once

#include "recording/PollSample.h"
#include "recording/Recorder.h"
#include "recording/TrendStore.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class AlarmSpans;
class ExchangeGate;
class MessageBoxes;
class QPushButton;
class QWidget;
class TrendWindow;

// What stands behind the status bar's toggle "记录" and button "趋势": the
// recorder, the session's trend store and the trend window, fed one poll at
// a time by the main window.
class RecordingControls : public QObject {
    Q_OBJECT

public:
    // window: the main window, parent of the trend window and of the messages.
    RecordingControls(const QString& appFolder, MessageBoxes& boxes, ExchangeGate& gate, QWidget* window,
                      SinkFactory sinks = MakeFileSink);
    ~RecordingControls() override;

    // The two buttons on the status bar; record is made a toggle.
    void Attach(QPushButton* record, QPushButton* trend);

    void Polled(const PollSample& sample);
    // A poll of another station of the bus: a store, a trend and readings
    // files of its own, recorded while the toggle is on.
    void StationPolled(const PollSample& sample);
    // The trend of a station of the bus; title names it.
    void OpenStationTrend(std::uint8_t station, const QString& title);
    const TrendStore* StationStore(std::uint8_t station) const;
    Recorder* StationRecords(std::uint8_t station);
    // The alarms the session's trend draws (their limits and active spans).
    void SetAlarms(const AlarmSpans* alarms);

    void SetRecording(bool on);
    bool Recording() const { return recorder_.Recording(); }
    void OpenTrend();

    const TrendStore& Store() const { return store_; }
    Recorder& Records() { return recorder_; }
    TrendWindow* Trend() const; // none before it is first opened

private:
    struct StationRecording {
        explicit StationRecording(Recorder* records) : recorder(records) {}
        TrendStore store;
        std::unique_ptr<Recorder> recorder;
        QPointer<TrendWindow> trend;
    };

    StationRecording& StationOf(std::uint8_t station);
    void Failed(const QString& message);
    void ShowRecordState();

    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    QWidget* window_;
    const QString recordsFolder_;
    TrendStore store_;
    Recorder recorder_;
    QPointer<QPushButton> record_;
    QPointer<QPushButton> trendButton_;
    QPointer<TrendWindow> trend_;
    SinkFactory sinks_;
    std::map<std::uint8_t, std::unique_ptr<StationRecording>> stations_;
    const AlarmSpans* alarms_ = nullptr;
};
