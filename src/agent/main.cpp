// vx2810-agent: the console's poll and pipeline without a window, for benches
// with nobody at the PC, run by hand or as a service.
#include "AgentDelay.h"
#include "HeadlessViews.h"

#include "agent/AgentLog.h"
#include "agent/AgentOptions.h"
#include "agent/AgentPort.h"
#include "agent/PipelineLog.h"
#include "agent/ServiceNotify.h"
#include "agent/SettingsCheck.h"

#include "acquisition/Acquisition.h"
#include "appfolder/AppFolder.h"
#include "diagnostics/VerdictTable.h"
#include "exchange/ExchangeGate.h"
#include "exchange/ExchangeRecords.h"
#include "lifecycle/QuitOnSignals.h"
#include "pipeline/Pipeline.h"
#include "shared/Module1.h"
#include "telemetry/Payloads.h"
#include "texts/AgentTexts.h"
#include "transport/QtSerialComponent.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

void Tell(const SettingsFinding& f)
{
    Log(f.priority, f.event, f.fields, f.text);
}

// One poll, its reading printed when asked; the exit code says whether it was good.
int PollOnce(Acquisition& acquisition, ExchangeRecords& records, bool json)
{
    int exitCode = 2;
    bool told = false;
    QObject::connect(&records, &ExchangeRecords::Ended, &records, [&](const ExchangeRecord& record) {
        told = true;
        const std::optional<QByteArray> reading = ReadingPayload(MqttConfig{}, {0, record.sequence}, record);
        if (!reading)
            return;
        if (json)
            std::printf("%s\n", reading->constData());
        if (record.verdict.kind == VerdictKind::Good)
            exitCode = 0;
        else
            Log(LogPriority::Warning, QStringLiteral("poll_failed"),
                {{QStringLiteral("station"), QString::number(record.station)},
                 {QStringLiteral("verdict"), VerdictCode(record.verdict)}},
                AgentTexts::NoReply());
        QCoreApplication::exit(exitCode);
    });
    QTimer::singleShot(0, &records, [&] {
        acquisition.comDoOnce_Click();
        if (!told)
            QCoreApplication::exit(exitCode = 1); // the boxes have said why no request went out
    });
    QCoreApplication::exec();
    std::fflush(stdout);
    return exitCode;
}

// The service manager hears READY after the first poll went out, WATCHDOG
// from each exchange of the poll loop and the last verdict as STATUS.
void NotifyFromThePolls(ExchangeRecords& records, ServiceNotify& notify)
{
    QObject::connect(&records, &ExchangeRecords::Ended, &records, [&notify](const ExchangeRecord& record) {
        notify.Alive();
        if (record.kind != ExchangeKind::MeasurementPoll)
            return;
        notify.Status(AgentTexts::LastPoll(QString::number(record.station), VerdictCode(record.verdict)));
        notify.Ready();
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's own event dispatcher does less each wake than GLib's: a fifth of
    // the agent's CPU, and nothing here needs GLib's loop.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QuitOnSignals quitOnSignals;
    // English unless --lang zh; known first, so that every message is in it.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    InstallLanguage(AgentLanguageAsked(arguments).value_or(Language::English));
    const AgentCommandLine line = ParseAgentOptions(arguments);
    if (!line.options) {
        Log(LogPriority::Error, QStringLiteral("bad_option"), {}, line.error);
        return 1;
    }
    const AgentOptions& options = *line.options;
    if (options.help) {
        std::printf("%s\n", AgentTexts::Usage().toUtf8().constData());
        return 0;
    }
    const FolderChoice folder =
        ResolveAppFolder(options.folder, QCoreApplication::applicationDirPath(), SystemEnvironment());
    if (folder.error) {
        Log(LogPriority::Error, QStringLiteral("folder_unusable"), {}, *folder.error);
        return 1;
    }

    // Settings that cannot work end the agent at once, each named.
    const QList<SettingsFinding> findings = CheckAgentSettings(folder.path, options, options.check);
    for (const SettingsFinding& f : findings)
        Tell(f);
    if (options.check) {
        const qsizetype errors = std::count_if(findings.begin(), findings.end(),
                                               [](const SettingsFinding& f) { return f.priority == LogPriority::Error; });
        if (errors == 0)
            Log(LogPriority::Info, QStringLiteral("check_passed"), {{QStringLiteral("folder"), folder.path}},
                AgentTexts::SettingsGood());
        else
            Log(LogPriority::Error, QStringLiteral("check_failed"),
                {{QStringLiteral("folder"), folder.path}, {QStringLiteral("errors"), QString::number(errors)}},
                AgentTexts::SettingsBad(int(errors)));
        return errors == 0 ? 0 : 1;
    }
    if (HasErrors(findings))
        return 1;

    PortSettings port;
    AgentMessages messages;
    HeadlessBoxes boxes(options.intervalMs);
    QtSerialComponent serial(folder.path);
    serial.SetRefusalExplainer([&folder](std::int16_t number, QSerialPort::SerialPortError error, const QString& text) {
        return AgentRefusalLine(number, folder.path, error, text);
    });
    if (const std::optional<QString> stopped = RunStartUp(folder.path, port, serial, messages, boxes)) {
        Log(LogPriority::Error, QStringLiteral("settings_bad"), {}, *stopped);
        return 1;
    }
    if (!serial.PortOpen())
        return 1; // start-up has said why

    ExchangeGate gate;
    ExchangeRecords records;
    AgentDelay waits(quitOnSignals);
    const Delay delay = [&waits](std::int32_t ms) { return waits.Wait(ms); };
    QTimer timer;
    Acquisition acquisition(serial, boxes, records, boxes, gate, timer, delay, QLocale::c());
    const AwaitEvents await = [&waits](std::int64_t maxMicros) { return waits.Await(maxMicros); };
    acquisition.SetLinePaced(await);
    if (options.once)
        return PollOnce(acquisition, records, options.json);

    PipelineOptions run;
    run.keepTrends = false; // nobody draws them
    run.folderHistory = true;
    run.await = await; // the other stations as the main one
    // Nobody here reads the counts: told once a minute, they wake the poll's
    // thread for nothing less often. Connection and problems are told at once.
    run.publishTiming.countsMs = 60000;
    Pipeline pipeline(folder.path, serial, records, gate, run);
    LogPipeline(pipeline, folder.path);
    pipeline.Recording().SetRecording(options.record);
    acquisition.SetAfterCyclicPoll([&pipeline](const PollSettings& settings) { pipeline.AfterCyclicPoll(settings); });
    ServiceNotify notify;
    NotifyFromThePolls(records, notify);
    // Told alive from the polls alone, the agent would be restarted between two of them.
    if (notify.Watchdog() && *notify.Watchdog() < std::chrono::milliseconds(options.intervalMs) * 2)
        Log(LogPriority::Warning, QStringLiteral("watchdog_too_short"),
            {{QStringLiteral("watchdog_ms"), QString::number(notify.Watchdog()->count() / 1000)},
             {QStringLiteral("interval_ms"), QString::number(options.intervalMs)}},
            AgentTexts::WatchdogTooShort());

    const LogFields where = {{QStringLiteral("port"), QStringLiteral("COM%1").arg(port.PortNumber)}};
    Log(LogPriority::Info, QStringLiteral("started"), where, AgentTexts::Started());
    acquisition.cmdOneM_Click();
    if (!quitOnSignals.Requested())
        app.exec();
    notify.Stopping();
    acquisition.cmdStopOnce_Click();
    Log(LogPriority::Info, QStringLiteral("stopped"), where, AgentTexts::Stopped());
    return 0;
}
