#include "pipeline/Pipeline.h"

#include "exchange/ExchangeRecords.h"
#include "history/HistoryDatabase.h"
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
        ownHistory_ = std::make_unique<HistoryWriter>(history);
        alarms_.UseHistory(*ownHistory_);
    }
    // The alarms first, so that the poll's recorded line carries what it raised.
    connect(&records, &ExchangeRecords::Ended, this, &Pipeline::Take);
    connect(&records, &ExchangeRecords::Ended, &publisher_, &Publisher::Take);
    if (publisher_.IsSparkplug())
        connect(&records, &ExchangeRecords::Ended, this, [this](const ExchangeRecord& record) { units_.Take(record); });
    connect(&alarms_, &AlarmWatch::Transitioned, &publisher_,
            [this](const QList<AlarmTransition>& transitions, std::uint8_t station, const QString& active) {
                const QDateTime time = transitions.isEmpty() ? QDateTime::currentDateTime() : transitions.last().time;
                publisher_.TakeAlarms(station, time, active);
            });
}

// The outputs go before the history they may still write to.
Pipeline::~Pipeline() = default;

void Pipeline::AttachHistory(HistoryWriter& history, const QString& operatorName)
{
    alarms_.SetOperator(operatorName);
    alarms_.UseHistory(history);
}

void Pipeline::AfterCyclicPoll(const PollSettings& main)
{
    stations_.Round(main);
    if (publisher_.IsSparkplug())
        units_.Run();
}

void Pipeline::Take(const ExchangeRecord& record)
{
    if (!record.bus)
        alarms_.Take(record); // the alarms watch the main station
    std::optional<PollSample> sample = SampleOf(record);
    if (!sample)
        return;
    if (record.bus) {
        readings_.StationPolled(*sample);
    } else {
        sample->alarms = alarms_.ActiveText();
        readings_.Polled(*sample);
    }
}
