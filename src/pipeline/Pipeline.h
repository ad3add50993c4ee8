#pragma once

#include "bus/StationExchange.h"
#include "pipeline/AlarmWatch.h"
#include "pipeline/FirstParameterRead.h"
#include "pipeline/PortWatch.h"
#include "pipeline/ReadingsOutput.h"
#include "pipeline/StationRound.h"
#include "recording/RecordSink.h"
#include "telemetry/LineState.h"
#include "telemetry/Publisher.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ExchangeGate;
class ExchangeRecords;
class HistoryWriter;
class QtSerialComponent;
struct ExchangeRecord;
struct PollSettings;

// How the caller runs the pipeline: how an exchange of the round waits, where
// readings are written, whether trends are drawn, how often the publisher
// tells its counts, and whether alarms go to the folder's own history.db.
struct PipelineOptions {
    AwaitEvents await = AwaitEventLoop;
    SinkFactory sinks = MakeFileSink;
    bool keepTrends = true;
    Publisher::Timing publishTiming;
    // The folder's history.db, where there is one, keeps the transitions; a
    // window is given the login's writer instead (AttachHistory).
    bool folderHistory = false;
};

// Everything the folder's files ask of the polls, for the window and the
// agent alike. Inputs are the ended exchanges; the alarms mark each poll of
// the main station; the outputs (the readings files and stores, the
// publisher, history) take what they need. The round over the other stations
// of stations.set runs after each cyclic poll, and a port whose device went
// away is reopened when it comes back; the state of the port and of every
// station is published when it changes.
class Pipeline : public QObject {
    Q_OBJECT

public:
    Pipeline(const QString& folder, QtSerialComponent& port, ExchangeRecords& records, ExchangeGate& gate,
             PipelineOptions options = {});
    ~Pipeline() override;

    // Transitions go to history from now on; acknowledgements are kept under operatorName.
    void AttachHistory(HistoryWriter& history, const QString& operatorName);
    // After each cyclic poll of the main station, inside its gate.
    void AfterCyclicPoll(const PollSettings& main);

    StationRound& Stations() { return stations_; }
    AlarmWatch& Alarms() { return alarms_; }
    ReadingsOutput& Recording() { return readings_; }
    Publisher& Publish() { return publisher_; }
    PortWatch& Port() { return port_; }

private:
    void Take(const ExchangeRecord& record);
    void TellLine();

    std::unique_ptr<HistoryWriter> ownHistory_; // the folder's history.db, when the pipeline opened it
    StationRound stations_;
    AlarmWatch alarms_;
    ReadingsOutput readings_;
    Publisher publisher_;
    FirstParameterRead units_; // Sparkplug B only
    PortWatch port_;
    LineState line_;                // the port and each station polled, as they are now
    std::optional<LineState> told_; // as last told to the publisher; none before the first poll
};
