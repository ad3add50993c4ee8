// vx2810-agent: the console's poll and pipeline without a window, for benches
// with nobody at the PC.
#include "AgentDelay.h"
#include "AgentLog.h"
#include "AgentOptions.h"
#include "HeadlessViews.h"

#include "acquisition/Acquisition.h"
#include "appfolder/AppFolder.h"
#include "devices/PortState.h"
#include "exchange/ExchangeGate.h"
#include "exchange/ExchangeRecords.h"
#include "lifecycle/QuitOnSignals.h"
#include "pipeline/Pipeline.h"
#include "shared/Module1.h"
#include "telemetry/Payloads.h"
#include "texts/TelemetryTexts.h"
#include "transport/QtSerialComponent.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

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
            Say(TelemetryTexts::AgentNoReply());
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

} // namespace

int main(int argc, char** argv)
{
    // Qt's own event dispatcher does less each wake than GLib's: a fifth of
    // the agent's CPU, and nothing here needs GLib's loop.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QuitOnSignals quitOnSignals;
    const std::optional<AgentOptions> options = ParseAgentOptions(QCoreApplication::arguments().mid(1));
    if (!options)
        return 1;
    const FolderChoice folder =
        ResolveAppFolder(options->folder, QCoreApplication::applicationDirPath(), SystemEnvironment());
    if (folder.error) {
        Say(*folder.error);
        return 1;
    }

    PortSettings port;
    StderrMessages messages;
    HeadlessBoxes boxes(options->intervalMs);
    QtSerialComponent serial(folder.path);
    serial.SetRefusalExplainer([&folder](std::int16_t number, QSerialPort::SerialPortError error, const QString& text) {
        return RefusedOpenLines(number, folder.path, error, text);
    });
    if (const std::optional<QString> stopped = RunStartUp(folder.path, port, serial, messages, boxes)) {
        Say(*stopped);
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
    if (options->once)
        return PollOnce(acquisition, records, options->json);

    PipelineOptions run;
    run.keepTrends = false; // nobody draws them
    run.folderHistory = true;
    run.await = await; // the other stations as the main one
    // Nobody here reads the counts: told once a minute, they wake the poll's
    // thread for nothing less often. Connection and problems are told at once.
    run.publishTiming.countsMs = 60000;
    Pipeline pipeline(folder.path, serial, records, gate, run);
    LogPipeline(pipeline);
    pipeline.Recording().SetRecording(options->record);
    acquisition.SetAfterCyclicPoll([&pipeline](const PollSettings& settings) { pipeline.AfterCyclicPoll(settings); });

    acquisition.cmdOneM_Click();
    if (!quitOnSignals.Requested())
        app.exec();
    acquisition.cmdStopOnce_Click();
    return 0;
}
