// vx2810-agent: the console's poll, exchange, recorder and publisher without a
// window, for benches with nobody at the PC.
#include "AgentDelay.h"
#include "HeadlessViews.h"

#include "acquisition/Acquisition.h"
#include "appfolder/AppFolder.h"
#include "devices/PortState.h"
#include "exchange/ExchangeGate.h"
#include "exchange/ExchangeRecords.h"
#include "exchange/TickDelay.h"
#include "lifecycle/QuitOnSignals.h"
#include "recording/PollSampleOf.h"
#include "recording/RecordFiles.h"
#include "recording/Recorder.h"
#include "shared/Module1.h"
#include "telemetry/Payloads.h"
#include "telemetry/Publisher.h"
#include "texts/TelemetryTexts.h"
#include "transport/QtSerialComponent.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct Options {
    QStringList folder; // as the console takes it: --folder DIR, or nothing
    int intervalMs = 1000;
    bool record = false;
    bool once = false;
    bool json = false;
};

void Say(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

std::optional<Options> ParseOptions(const QStringList& args)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--record")) {
            o.record = true;
        } else if (a == QStringLiteral("--once")) {
            o.once = true;
        } else if (a == QStringLiteral("--json")) {
            o.json = true;
        } else if ((a == QStringLiteral("--folder") || a == QStringLiteral("--interval")) && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QStringLiteral("--folder")) {
                o.folder = {a, value};
                continue;
            }
            bool ok = false;
            o.intervalMs = value.toInt(&ok);
            if (!ok || o.intervalMs < 0 || o.intervalMs > 3600000) {
                Say(TelemetryTexts::AgentBadArgument().arg(a, value));
                return std::nullopt;
            }
        } else {
            Say(TelemetryTexts::AgentUsage());
            return std::nullopt;
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's own event dispatcher does less each wake than GLib's: a fifth of
    // the agent's CPU, and nothing here needs GLib's loop.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QuitOnSignals quitOnSignals;
    const std::optional<Options> options = ParseOptions(QCoreApplication::arguments().mid(1));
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
    acquisition.SetLinePaced([&waits](std::int64_t maxMicros) { return waits.Await(maxMicros); });

    if (options->once) {
        int exitCode = 2;
        QObject::connect(&records, &ExchangeRecords::Ended, &app, [&](const ExchangeRecord& record) {
            const std::optional<QByteArray> reading = ReadingPayload(MqttConfig{}, record.sequence, record);
            if (!reading)
                return;
            if (options->json)
                std::printf("%s\n", reading->constData());
            if (record.verdict.kind == VerdictKind::Good)
                exitCode = 0;
            else
                Say(TelemetryTexts::AgentNoReply());
            QCoreApplication::exit(exitCode);
        });
        bool told = false;
        QObject::connect(&records, &ExchangeRecords::Ended, &app, [&told] { told = true; });
        QTimer::singleShot(0, &app, [&] {
            acquisition.comDoOnce_Click();
            if (!told)
                QCoreApplication::exit(exitCode = 1); // the boxes have said why no request went out
        });
        app.exec();
        std::fflush(stdout);
        return exitCode;
    }

    // Nobody here reads the counts: told once a minute, they wake the poll's
    // thread for nothing less often. Connection and problems are told at once.
    Publisher::Timing timing;
    timing.countsMs = 60000;
    Publisher publisher(LoadMqttConfig(folder.path), folder.path, timing);
    // Publishing on, its thread tells mqtt.ini's problems with its own.
    if (!publisher.IsOn()) {
        for (const QString& problem : publisher.Status().problems)
            Say(problem);
    }
    QObject::connect(&publisher, &Publisher::StatusChanged, &app, [last = QString()](const PublishStatus& s) mutable {
        for (const QString& problem : s.problems)
            Say(problem);
        if (s.lastError != last && !s.lastError.isEmpty())
            Say(s.lastError);
        last = s.lastError;
    });
    QObject::connect(&records, &ExchangeRecords::Ended, &publisher, &Publisher::Take);

    Recorder recorder(RecordsFolder(folder.path));
    QObject::connect(&recorder, &Recorder::failed, &app, [](const QString& message) { Say(message); });
    if (options->record) {
        recorder.Start();
        QObject::connect(&records, &ExchangeRecords::Ended, &recorder, [&recorder](const ExchangeRecord& record) {
            if (const std::optional<PollSample> sample = SampleOf(record))
                recorder.Record(*sample);
        });
    }

    acquisition.cmdOneM_Click();
    if (!quitOnSignals.Requested())
        app.exec();
    acquisition.cmdStopOnce_Click();
    return 0;
}
