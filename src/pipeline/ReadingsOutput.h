#pragma once

#include "recording/PollSample.h"
#include "recording/Recorder.h"
#include "recording/TrendStore.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

// Where the polls' readings are kept: the readings files of the main station
// and of each other station, while recording is on, and, where a trend is
// drawn, the session's store of each.
class ReadingsOutput : public QObject {
    Q_OBJECT

public:
    // keepTrends: fill the stores a trend draws from (a window does, the agent not).
    ReadingsOutput(const QString& folder, SinkFactory sinks, bool keepTrends);
    ~ReadingsOutput() override;

    // A poll of the main station.
    void Polled(const PollSample& sample);
    // A poll of another station of the bus: a store and readings files of its own.
    void StationPolled(const PollSample& sample);

    void SetRecording(bool on);
    bool Recording() const { return recorder_.Recording(); }
    // Whether a poll would be kept anywhere: a file is being written or trends are drawn.
    bool Takes() const { return keepTrends_ || recorder_.Recording(); }

    const QString& Folder() const { return folder_; }
    const TrendStore& Store() const { return store_; }
    Recorder& Records() { return recorder_; }
    // None before the station's first poll.
    const TrendStore* StationStore(std::uint8_t station) const;
    Recorder* StationRecords(std::uint8_t station);
    // The station's store, made now if it has not been polled yet.
    const TrendStore& StoreOf(std::uint8_t station) { return StationOf(station).store; }

signals:
    // A poll was added to the store of station (the main one: main).
    void Added(std::uint8_t station, bool main);
    // Writing failed and recording has ended; message names the file and the reason.
    void Failed(const QString& message);
    void FileStarted();

private:
    struct Station {
        explicit Station(Recorder* records) : recorder(records) {}
        TrendStore store;
        std::unique_ptr<Recorder> recorder;
    };

    Station& StationOf(std::uint8_t station);

    const QString folder_;
    const SinkFactory sinks_;
    const bool keepTrends_;
    TrendStore store_;
    Recorder recorder_;
    std::map<std::uint8_t, std::unique_ptr<Station>> stations_;
};
