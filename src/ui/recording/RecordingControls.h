#pragma once

#include "pipeline/ReadingsOutput.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>

class AlarmSpans;
class ExchangeGate;
class MessageBoxes;
class QPushButton;
class QWidget;
class TrendWindow;

// The status bar's toggle "记录" and button "趋势", and the trend windows,
// over the pipeline's readings files and stores.
class RecordingControls : public QObject {
    Q_OBJECT

public:
    // window: the main window, parent of the trend windows and of the messages.
    RecordingControls(ReadingsOutput& readings, MessageBoxes& boxes, ExchangeGate& gate, QWidget* window);
    ~RecordingControls() override;

    // The two buttons on the status bar; record is made a toggle.
    void Attach(QPushButton* record, QPushButton* trend);

    // The trend of a station of the bus; title names it.
    void OpenStationTrend(std::uint8_t station, const QString& title);
    const TrendStore* StationStore(std::uint8_t station) const { return readings_.StationStore(station); }
    Recorder* StationRecords(std::uint8_t station) { return readings_.StationRecords(station); }
    // The alarms the session's trend draws (their limits and active spans).
    void SetAlarms(const AlarmSpans* alarms);

    void SetRecording(bool on);
    bool Recording() const { return readings_.Recording(); }
    void OpenTrend();

    const TrendStore& Store() const { return readings_.Store(); }
    Recorder& Records() { return readings_.Records(); }
    TrendWindow* Trend() const; // none before it is first opened

private:
    void Added(std::uint8_t station, bool main);
    void Failed(const QString& message);
    void ShowRecordState();

    ReadingsOutput& readings_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    QWidget* window_;
    QPointer<QPushButton> record_;
    QPointer<QPushButton> trendButton_;
    QPointer<TrendWindow> trend_;
    std::map<std::uint8_t, QPointer<TrendWindow>> stationTrends_;
    const AlarmSpans* alarms_ = nullptr;
};
