/*
 * Sends each poll two ways: into a trend store, if trends are kept, and to a recorder. The main
 * station has its own fixed pair; the other stations get theirs on first use, through StationOf,
 * and are then kept in a map. The main recorder's state is the one that decides whether a newly
 * made station starts out recording.
 */
#include "pipeline/ReadingsOutput.h"

#include "recording/RecordFiles.h"

// The recorder is built from folder_ and sinks_, so those two must stay declared before it.
ReadingsOutput::ReadingsOutput(const QString& folder, SinkFactory sinks, bool keepTrends)
    : folder_(RecordsFolder(folder)), sinks_(std::move(sinks)), keepTrends_(keepTrends), recorder_(folder_, sinks_)
{
    connect(&recorder_, &Recorder::failed, this, &ReadingsOutput::Failed);
    connect(&recorder_, &Recorder::fileStarted, this, &ReadingsOutput::FileStarted);
}

ReadingsOutput::~ReadingsOutput() = default;

void ReadingsOutput::Polled(const PollSample& sample)
{
    if (keepTrends_)
        store_.Add(sample.time.toMSecsSinceEpoch(), sample.registers);
    recorder_.Record(sample);
    emit Added(sample.station, true);
}

void ReadingsOutput::StationPolled(const PollSample& sample)
{
    Station& station = StationOf(sample.station);
    if (keepTrends_)
        station.store.Add(sample.time.toMSecsSinceEpoch(), sample.registers);
    station.recorder->Record(sample);
    emit Added(sample.station, false);
}

const TrendStore* ReadingsOutput::StationStore(std::uint8_t station) const
{
    const auto found = stations_.find(station);
    return found == stations_.end() ? nullptr : &found->second->store;
}

Recorder* ReadingsOutput::StationRecords(std::uint8_t station)
{
    const auto found = stations_.find(station);
    return found == stations_.end() ? nullptr : found->second->recorder.get();
}

// Made at the station's first poll, recording if the main station records.
ReadingsOutput::Station& ReadingsOutput::StationOf(std::uint8_t address)
{
    // A new address gets an empty pointer here, filled just below. The station itself lives on the
    // heap, so references to it hold while the map grows.
    std::unique_ptr<Station>& station = stations_[address];
    if (!station) {
        WriterLimits limits;
        limits.station = address;
        station = std::make_unique<Station>(new Recorder(folder_, sinks_, limits));
        connect(station->recorder.get(), &Recorder::failed, this, &ReadingsOutput::Failed);
        // SetRecording reaches only the stations already in the map, so one made later has to
        // catch up here.
        if (recorder_.Recording())
            station->recorder->Start();
    }
    return *station;
}

void ReadingsOutput::SetRecording(bool on)
{
    if (on)
        recorder_.Start();
    else
        recorder_.Stop();
    for (const auto& [address, station] : stations_) {
        if (on)
            station->recorder->Start();
        else
            station->recorder->Stop();
    }
}
