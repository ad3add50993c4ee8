// Two stations polled back to back through the console's own round
// (StationPoll over QtSerialComponent) over each line backend: the local
// serial line on the virtual instrument's pseudo-terminal, ser2net in front
// of it in raw TCP and in RFC 2217 mode, and libmodbus's and pymodbus's
// Modbus TCP servers. Prints for each the polls a second reached back to
// back, and the console's CPU a poll when a round comes every 100 ms, as a
// cyclic poll does; the instrument without wire time, 115200 bit/s. The
// polls run in a process of their own, so that only their CPU is counted and
// not the event loop's share of the peers this process starts.
//
//   bench_lines [seconds a backend, default 10]

#include "CountArgument.h"
#include "CpuTime.h"
#include "LinePeers.h"
#include "SimProcess.h"
#include "bus/StationPoll.h"
#include "exchange/ExchangeRecords.h"
#include "shared/MonotonicClock.h"
#include "transport/QtSerialComponent.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr std::int64_t PacedRoundMicros = 100'000;

struct Figures {
    int polls = 0;
    int good = 0;
    double seconds = 0;
    double cpuMs = 0;
};

// Rounds for seconds, back to back or one every PacedRoundMicros.
bool Poll(const QString& address, long seconds, bool paced, Figures& figures)
{
    QTemporaryDir folder;
    WritePortsSet(folder.path(), 9, address);
    QtSerialComponent port(folder.path());
    port.SetCommPort(9);
    port.SetSettings(QStringLiteral("115200,N,8,1"));
    if (const CommStatus opened = port.SetPortOpen(true); !opened.ok()) {
        std::fprintf(stderr, "bench_lines: %s\n", qPrintable(opened.error));
        return false;
    }
    ExchangeRecords records;
    QObject::connect(&records, &ExchangeRecords::Ended, &records, [&figures](const ExchangeRecord& record) {
        ++figures.polls;
        figures.good += record.verdict.kind == VerdictKind::Good;
    });
    StationPoll poll(port, records);
    poll.SetStations({{2, QString(), 0}, {5, QString(), 0}});
    const PollSettings main{0, 3, 1, 4}; // 0: no station is the main window's
    const double cpuStart = ProcessCpuMilliseconds();
    const std::int64_t start = MonotonicMicros();
    const std::int64_t end = start + seconds * 1'000'000;
    for (std::int64_t next = start; MonotonicMicros() < end; next += PacedRoundMicros) {
        if (paced && MonotonicMicros() < next) {
            QEventLoop pause;
            QTimer::singleShot(std::chrono::milliseconds((next - MonotonicMicros() + 999) / 1000),
                               Qt::PreciseTimer, &pause, &QEventLoop::quit);
            pause.exec();
        }
        if (!poll.Round(main))
            return false;
    }
    figures.seconds = static_cast<double>(MonotonicMicros() - start) / 1e6;
    figures.cpuMs = ProcessCpuMilliseconds() - cpuStart;
    return true;
}

// The polling process: address, seconds, paced; prints polls, good, seconds, CPU ms.
int PollOnly(const QString& address, long seconds, bool paced)
{
    Figures figures;
    if (!Poll(address, seconds, paced, figures))
        return 1;
    std::printf("%d %d %f %f\n", figures.polls, figures.good, figures.seconds, figures.cpuMs);
    return 0;
}

std::optional<Figures> PollApart(const QString& address, long seconds, bool paced)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--poll"), address, QString::number(seconds), paced ? "1" : "0"});
    if (!child.waitForFinished(static_cast<int>(seconds) * 1000 + 60000) || child.exitCode() != 0)
        return std::nullopt;
    const QStringList words = QString::fromUtf8(child.readAllStandardOutput()).split(u' ');
    if (words.size() != 4)
        return std::nullopt;
    return Figures{words[0].toInt(), words[1].toInt(), words[2].toDouble(), words[3].toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--poll")
        return PollOnly(QString::fromLocal8Bit(argv[2]), std::atol(argv[3]), QByteArray(argv[4]) == "1");
    long seconds = 10;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 3600, seconds))) {
        std::fprintf(stderr, "usage: bench_lines [seconds a backend, 1..3600]\n");
        return 2;
    }
    SimProcess sim;
    QString error;
    if (!sim.Start({"--station", "2,5", "--baud", "115200", "--no-drift", "--no-wire-delay"}, &error)) {
        std::fprintf(stderr, "bench_lines: %s\n", qPrintable(error));
        return 1;
    }
    PeerProcess raw, telnet, libmodbus, pymodbus;
    if (!StartSer2net(raw, sim.DevicePath(), false, &error) ||
        !StartSer2net(telnet, sim.DevicePath(), true, &error) || !StartLibmodbusServer(libmodbus, &error) ||
        !StartPymodbus(pymodbus, {2, 5}, &error)) {
        std::fprintf(stderr, "bench_lines: %s\n", qPrintable(error));
        return 1;
    }
    const QList<std::pair<const char*, QString>> lines = {
        {"local serial line", sim.DevicePath()},
        {"serial server, raw TCP", QStringLiteral("tcp://127.0.0.1:%1").arg(raw.Port())},
        {"serial server, RFC 2217", QStringLiteral("rfc2217://127.0.0.1:%1").arg(telnet.Port())},
        {"gateway, libmodbus", QStringLiteral("mbtcp://127.0.0.1:%1").arg(libmodbus.Port())},
        {"gateway, pymodbus", QStringLiteral("mbtcp://127.0.0.1:%1").arg(pymodbus.Port())},
    };
    std::printf("%-26s %16s %8s %22s\n", "line", "polls/s (b2b)", "good", "CPU ms/poll (paced)");
    int failures = 0;
    for (const auto& [name, address] : lines) {
        const std::optional<Figures> fast = PollApart(address, seconds, false);
        const std::optional<Figures> paced = PollApart(address, seconds, true);
        if (!fast || !paced || fast->polls == 0 || paced->polls == 0) {
            std::printf("%-26s could not be polled\n", name);
            ++failures;
            continue;
        }
        std::printf("%-26s %16.1f %7.1f%% %22.3f\n", name, fast->polls / fast->seconds,
                    100.0 * (fast->good + paced->good) / (fast->polls + paced->polls),
                    paced->cpuMs / paced->polls);
    }
    return failures == 0 ? 0 : 1;
}
