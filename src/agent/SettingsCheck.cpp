/*
 * Collects what is wrong with the agent's settings as a list of findings, without logging or
 * stopping at the first. CheckAgentSettings goes from the line and port to stations and alarms,
 * then to publishing and recording, and the options decide which of these apply. The priority of a
 * finding carries the decision: main logs them all, then HasErrors tells it whether to end, while
 * warnings let it start.
 */
#include "agent/SettingsCheck.h"

#include "alarms/AlarmRules.h"
#include "bus/StationList.h"
#include "devices/PathProbe.h"
#include "recording/RecordFiles.h"
#include "settings/SettingsFiles.h"
#include "telemetry/MqttConfig.h"
#include "texts/AgentTexts.h"
#include "texts/DevicesTexts.h"
#include "transport/LineAddress.h"
#include "transport/PortNames.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace {

const QString MqttIni = QStringLiteral("mqtt.ini");

SettingsFinding Bad(const QString& file, const QString& text, LogPriority priority = LogPriority::Error)
{
    return {priority, QStringLiteral("settings_bad"), {{QStringLiteral("file"), file}}, text};
}

// Whether a file can be made in folder, making the folder where it is missing.
std::optional<SettingsFinding> Unwritable(const QString& folder)
{
    // mkpath also succeeds where the folder is already there, so a failure means that it could not
    // be made.
    if (!QDir().mkpath(folder))
        return SettingsFinding{LogPriority::Error, QStringLiteral("folder_unusable"), {{QStringLiteral("folder"), folder}},
                               AgentTexts::FolderUnusable(folder, AgentTexts::NotWritable())};
    // Making a real file also finds what permission bits do not show, such as a read-only mount.
    // QTemporaryFile removes it when probe goes out of scope; a folder made above stays.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vx2810-agent-XXXXXX")));
    if (probe.open())
        return std::nullopt;
    return SettingsFinding{LogPriority::Error, QStringLiteral("folder_unusable"), {{QStringLiteral("folder"), folder}},
                           AgentTexts::FolderUnusable(folder, probe.errorString())};
}

} // namespace

QList<SettingsFinding> CheckAgentSettings(const QString& folder, const AgentOptions& options, bool withPort)
{
    QList<SettingsFinding> found;
    const Loaded<CommSettings> comm = ReadCommSet(folder);
    if (!comm.ok() && comm.error)
        found << Bad(comm.error->file, comm.error->Message());
    const Loaded<ModSettings> mod = ReadModSet(folder);
    if (!mod.ok() && mod.error)
        found << Bad(mod.error->file, mod.error->Message());
    // The port number comes from comm.set, so when that cannot be read its own finding stands
    // alone and no port is judged.
    if (comm.ok()) {
        const QString port = QStringLiteral("COM%1").arg(comm.value->PortNumber);
        const PortDevice target = ResolvePort(comm.value->PortNumber, folder);
        if (target.problem)
            found << Bad(target.problem->file, DevicesTexts::ReasonPortsSet(target.problem->problem), LogPriority::Warning);
        // The order matters: an empty device has nothing to look at, and a network address has to
        // be told apart before the path is looked up, or it would be reported as a missing device.
        if (withPort && target.device.isEmpty())
            found << SettingsFinding{LogPriority::Error, QStringLiteral("port_unmapped"), {{QStringLiteral("port"), port}},
                                     DevicesTexts::ReasonNoDevice(comm.value->PortNumber)};
        else if (withPort && LooksLikeNetworkAddress(target.device)) {
            // A peer on the network is found by connecting: only its address is checked here.
            if (const ParsedLineAddress address = ParseLineAddress(target.device); !address.address)
                found << SettingsFinding{LogPriority::Error,
                                         QStringLiteral("port_bad_address"),
                                         {{QStringLiteral("port"), port}, {QStringLiteral("device"), target.device}},
                                         address.error};
        } else if (withPort && !LookAtPath(target.device).exists)
            found << SettingsFinding{LogPriority::Error,
                                     QStringLiteral("port_gone"),
                                     {{QStringLiteral("port"), port}, {QStringLiteral("device"), target.device}},
                                     AgentTexts::PortMissing(target.device)};
    }

    // A bad station or alarm line costs that line only: the agent runs on.
    if (const StationList stations = ReadStationList(folder); stations.error)
        found << Bad(stations.error->file, stations.error->Message(), LogPriority::Warning);
    for (const QString& problem : LoadAlarmRules(folder).problems)
        found << Bad(QStringLiteral("alarms.set"), problem, LogPriority::Warning);

    // The file's presence alone turns publishing on. With --once it is not read, as main then
    // polls without making a pipeline.
    const bool publishing = QFileInfo::exists(QDir(folder).filePath(MqttIni));
    if (publishing && !options.once) {
        const MqttConfigResult mqtt = LoadMqttConfig(folder);
        // A problem that is also among the stoppers is an error and ends the start; the others are
        // warnings.
        for (const QString& problem : mqtt.problems)
            found << Bad(MqttIni, problem, mqtt.stoppers.contains(problem) ? LogPriority::Error : LogPriority::Warning);
        // The outbox is tried, and made if need be, only when the agent is going to publish.
        if (const std::optional<SettingsFinding> outbox = Unwritable(QDir(folder).filePath(QStringLiteral("outbox"))))
            found << *outbox;
    } else if (!options.once && !options.record) {
        // Without mqtt.ini, --once or --record the agent would poll for nobody, so this is an
        // error. With --record alone it is not reported.
        found << Bad(MqttIni, AgentTexts::NothingToDo().arg(QDir(folder).filePath(MqttIni)));
    }
    // Separate from the publishing branches, so a run that both publishes and records has both
    // folders tried.
    if (options.record) {
        if (const std::optional<SettingsFinding> records = Unwritable(RecordsFolder(folder)))
            found << *records;
    }
    return found;
}

// False for an empty list and for one that holds only warnings.
bool HasErrors(const QList<SettingsFinding>& findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const SettingsFinding& f) { return f.priority == LogPriority::Error; });
}
