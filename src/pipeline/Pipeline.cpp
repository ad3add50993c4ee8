/*
 * Routes ended exchanges and changes of the port to the alarms, the readings output and the
 * publisher. Take sorts the records: those without the bus mark go to the alarms, and measurement
 * polls go on to the line state or the readings. AfterCyclicPoll does the further work on the line
 * after the main poll and then rebuilds the station states. These paths share line_, which
 * TellLine passes to the publisher only when it differs from what was last told.
 */
#include "pipeline/Pipeline.h"

#include "exchange/ExchangeRecords.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKey.h"
#include "history/HistoryWriter.h"
#include "pipeline/SampleOf.h"
#include "telemetry/MqttConfig.h"
#include "transport/QtSerialComponent.h"

#include <QDir>
#include <QFileInfo>

Pipeline::Pipeline(const QString& folder, QtSerialComponent& port, ExchangeRecords& records, ExchangeGate& gate,
                   PipelineOptions options)
    : stations_(folder, port, records, options.await), alarms_(folder),
      readings_(folder, std::move(options.sinks), options.keepTrends),
      publisher_(LoadMqttConfig(folder), folder, options.publishTiming), units_(port, records, options.await),
      port_(port, gate)
{
    const QString history = QDir(folder).filePath(HistoryFileName);
    if (options.folderHistory && QFileInfo::exists(history)) {
        // The service's chain key: a file only it may read, beside the history.
        ownHistory_ = std::make_unique<HistoryWriter>(
            history, KeyFromFile(QDir(folder).filePath(HistoryKeyFileName), true));
        alarms_.UseHistory(*ownHistory_);
        connect(ownHistory_.get(), &HistoryWriter::HeadChanged, &publisher_, &Publisher::TakeHistoryHead);
    }
    // The alarms first, so that the poll's recorded line carries what it raised.
    connect(&records, &ExchangeRecords::Ended, this, &Pipeline::Take);
    // Qt calls slots in the order they were connected, so the publisher gets a record after Take
    // has run the alarms on it.
    connect(&records, &ExchangeRecords::Ended, &publisher_, &Publisher::Take);
    if (publisher_.IsSparkplug())
        connect(&records, &ExchangeRecords::Ended, this, [this](const ExchangeRecord& record) { units_.Take(record); });
    connect(&alarms_, &AlarmWatch::Transitioned, &publisher_,
            [this](const QList<AlarmTransition>& transitions, std::uint8_t station, const QString& active) {
                // New rules signal an empty list, which has no last transition to take a time
                // from.
                const QDateTime time = transitions.isEmpty() ? QDateTime::currentDateTime() : transitions.last().time;
                publisher_.TakeAlarms(station, time, active);
            });
    connect(&port_, &PortWatch::Gone, this, [this] {
        line_.portOpen = false;
        TellLine();
    });
    connect(&port_, &PortWatch::Reopened, this, [this] {
        line_.portOpen = true;
        TellLine();
    });
}

// The outputs go before the history they may still write to.
Pipeline::~Pipeline() = default;

void Pipeline::AttachHistory(HistoryWriter& history, const QString& operatorName)
{
    alarms_.SetOperator(operatorName);
    alarms_.UseHistory(history);
    connect(&history, &HistoryWriter::HeadChanged, &publisher_, &Publisher::TakeHistoryHead);
}

void Pipeline::AfterCyclicPoll(const PollSettings& main)
{
    // The round goes first, so the states built below come from the schedule as this round left
    // it.
    stations_.Round(main);
    if (publisher_.IsSparkplug())
        units_.Run();
    // Built anew: a station no longer listed, or a main station changed, goes.
    std::map<std::uint8_t, StationState> stations;
    const StationSchedule& schedule = stations_.Poll().Schedule();
    // With the round inactive the list is empty, and only the main station can remain in the new
    // map.
    for (const std::uint8_t station : stations_.Poll().Active() ? schedule.Stations() : QList<std::uint8_t>{}) {
        if (station != main.PollStation)
            stations[station] = schedule.Live(station)   ? StationState::Answering
                                : schedule.Dead(station) ? StationState::Dead
                                                         : StationState::Silent;
    }
    // The main station's state comes from its own polls in Take, not from the schedule, so it is
    // copied from the old map before that is replaced.
    if (const auto found = line_.stations.find(main.PollStation); found != line_.stations.end())
        stations.insert(*found);
    line_.stations = std::move(stations);
    TellLine();
}

void Pipeline::TellLine()
{
    // An empty told_ equals no state, so the first call publishes whatever line_ holds.
    if (told_ == line_)
        return;
    told_ = line_;
    publisher_.TakeLine(line_, QDateTime::currentDateTime());
}

void Pipeline::Take(const ExchangeRecord& record)
{
    if (!record.bus)
        alarms_.Take(record); // the alarms watch the main station
    if (record.kind != ExchangeKind::MeasurementPoll)
        return;
    if (!record.bus) {
        line_.stations[record.station] =
            StationAnswered(record.verdict) ? StationState::Answering : StationState::Silent;
        TellLine();
    }
    // A sample's verdict is told in words: made only for a file or a trend.
    if (!readings_.Takes())
        return;
    PollSample sample = *SampleOf(record);
    if (record.bus) {
        readings_.StationPolled(sample);
    } else {
        // The alarms have already taken this record above, so the text includes what this very
        // poll raised or ended.
        sample.alarms = alarms_.ActiveText();
        readings_.Polled(sample);
    }
}
