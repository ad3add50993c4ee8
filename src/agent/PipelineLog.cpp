/*
 * Connects the pipeline's signals to the agent's log and tells at once the settings problems
 * already known when it is called. main calls it before it switches recording on and starts the
 * polls, so that failures from then on find a listener. The pipeline is the context of each
 * connection: the handlers run in its thread and are disconnected when it is destroyed.
 */
#include "agent/PipelineLog.h"

#include "agent/AgentLog.h"

#include "pipeline/Pipeline.h"
#include "texts/AgentTexts.h"
#include "texts/DevicesTexts.h"
#include "transport/PortNames.h"

namespace {

const QString File = QStringLiteral("file");

void Problems(const QStringList& problems, const QString& file)
{
    for (const QString& problem : problems)
        Log(LogPriority::Warning, QStringLiteral("settings_bad"), {{File, file}}, problem);
}

LogFields PortFields(std::int16_t number, const QString& folder)
{
    LogFields fields = {{QStringLiteral("port"), QStringLiteral("COM%1").arg(number)}};
    // Resolved anew at each call, so the line names the device the port maps to at that moment; a
    // port without one is logged without the field.
    const QString device = ResolvePort(number, folder).device;
    if (!device.isEmpty())
        fields.append({QStringLiteral("device"), device});
    return fields;
}

} // namespace

void LogPipeline(Pipeline& pipeline, const QString& folder)
{
    Publisher& publisher = pipeline.Publish();
    // Publishing on, its thread tells mqtt.ini's problems with its own.
    if (!publisher.IsOn())
        Problems(publisher.Status().problems, QStringLiteral("mqtt.ini"));
    // told lives in the handler between signals and holds the last state logged or passed over.
    // Connected to broker A, a second status with the same broker logs no connection line; a loss
    // with an error logs one warning, and the return to A is logged again. The starting pair, not
    // connected and no error, keeps a first idle status silent.
    QObject::connect(&publisher, &Publisher::StatusChanged, &pipeline,
                     [told = std::pair<bool, QString>()](const PublishStatus& s) mutable {
                         Problems(s.problems, QStringLiteral("mqtt.ini"));
                         const std::pair<bool, QString> now{s.connected, s.connected ? s.broker : s.lastError};
                         if (now == told)
                             return;
                         // Set before the branches, so that a loss without an error text, which
                         // logs nothing, still lets the next connection be told.
                         told = now;
                         if (s.connected)
                             Log(LogPriority::Info, QStringLiteral("broker_connected"), {{QStringLiteral("url"), s.broker}},
                                 AgentTexts::Connected());
                         else if (!s.lastError.isEmpty())
                             Log(LogPriority::Warning, QStringLiteral("broker_error"), {{QStringLiteral("url"), s.broker}},
                                 s.lastError);
                     });
    QObject::connect(&pipeline.Recording(), &ReadingsOutput::Failed, &pipeline, [](const QString& message) {
        Log(LogPriority::Error, QStringLiteral("record_failed"), {}, message);
    });
    QObject::connect(&pipeline.Alarms(), &AlarmWatch::JournalFailed, &pipeline, [](const QString& message) {
        Log(LogPriority::Error, QStringLiteral("alarm_journal_failed"), {}, message);
    });
    QObject::connect(&pipeline.Alarms(), &AlarmWatch::Transitioned, &pipeline,
                     [](const QList<AlarmTransition>&, std::uint8_t station, const QString& active) {
                         // An empty list means that no alarm is left, which is information, not a
                         // warning; the field then reads active="".
                         Log(active.isEmpty() ? LogPriority::Info : LogPriority::Warning, QStringLiteral("alarms"),
                             {{QStringLiteral("station"), QString::number(station)}, {QStringLiteral("active"), active}});
                     });
    Problems(pipeline.Alarms().Problems(), QStringLiteral("alarms.set"));
    if (const std::optional<SettingsError>& error = pipeline.Stations().StationsError())
        Problems({error->Message()}, error->file);
    // folder is copied into the handler, which runs long after this call has returned.
    QObject::connect(&pipeline.Port(), &PortWatch::Gone, &pipeline, [folder](std::int16_t port) {
        Log(LogPriority::Error, QStringLiteral("port_gone"), PortFields(port, folder), DevicesTexts::PortUnplugged(port));
    });
    QObject::connect(&pipeline.Port(), &PortWatch::Reopened, &pipeline, [](std::int16_t port, const QString& device) {
        Log(LogPriority::Info, QStringLiteral("port_back"),
            {{QStringLiteral("port"), QStringLiteral("COM%1").arg(port)}, {QStringLiteral("device"), device}},
            DevicesTexts::PortReopened(port, device));
    });
}
