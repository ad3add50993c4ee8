#include "AgentLog.h"

#include "pipeline/Pipeline.h"
#include "texts/DevicesTexts.h"

#include <cstdio>

void Say(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void LogPipeline(Pipeline& pipeline)
{
    Publisher& publisher = pipeline.Publish();
    // Publishing on, its thread tells mqtt.ini's problems with its own.
    if (!publisher.IsOn()) {
        for (const QString& problem : publisher.Status().problems)
            Say(problem);
    }
    QObject::connect(&publisher, &Publisher::StatusChanged, &pipeline,
                     [last = QString()](const PublishStatus& s) mutable {
                         for (const QString& problem : s.problems)
                             Say(problem);
                         if (s.lastError != last && !s.lastError.isEmpty())
                             Say(s.lastError);
                         last = s.lastError;
                     });
    QObject::connect(&pipeline.Recording(), &ReadingsOutput::Failed, &pipeline, &Say);
    QObject::connect(&pipeline.Alarms(), &AlarmWatch::JournalFailed, &pipeline, &Say);
    for (const QString& problem : pipeline.Alarms().Problems())
        Say(problem);
    if (const std::optional<SettingsError>& error = pipeline.Stations().StationsError())
        Say(error->Message());
    QObject::connect(&pipeline.Port(), &PortWatch::Gone, &pipeline,
                     [](std::int16_t port) { Say(DevicesTexts::PortUnplugged(port)); });
    QObject::connect(&pipeline.Port(), &PortWatch::Reopened, &pipeline, [](std::int16_t port, const QString& device) {
        Say(DevicesTexts::PortReopened(port, device));
    });
}
