// Many agents on as many virtual instruments publish into one Mosquitto on
// this machine, with one broker restart half-way. Prints the readings lost
// (replies of the instruments that never reached the subscriber), duplicates,
// the delay from the poll to the subscriber outside the restart, the agents'
// CPU per reading and their peak memory; then how long agents take to end,
// also with a broker that has stopped answering.
// First, what each sync= policy of the outbox costs a reading on the disk of
// the current folder, and what making a reading's payload costs in each
// format, JSON, influx and Sparkplug B.
// Usage: bench_publish [agents, default 100] [seconds, default 300] [interval ms, default 1000]
//
// 100 agents, 300 s, on a shared 15-core machine: CPU per reading 0.90 ms and
// peak memory 15.6 MB before the agent's costs were cut (run beside the
// newer one), 0.43 ms and 13.9 MB after. Making a reading's payload, on the
// same machine: JSON 7.6 us and 157 bytes, influx 7.6 us and 178 bytes,
// Sparkplug B 3.7 us and 166 bytes; the protobuf runtime adds 0.6 MB to an agent.

#include "Broker.h"
#include "CountArgument.h"
#include "PayloadCost.h"
#include "ResidentMemory.h"
#include "SimProcess.h"
#include "SyncCost.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double GoalP99Ms = 50;
constexpr double GoalCpuMs = 0.5;
constexpr long GoalMemoryKb = 15 * 1024;
constexpr double GoalEndMs = 1000;

struct Bench {
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QProcess> agent;
    double cpuMs = 0;
    long peakKb = 0;
};

// User and system CPU of a process in ms, from /proc/<pid>/stat.
double CpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}


// Sleeps in the event loop: a loop of processEvents would burn a core beside
// the agents being measured.
void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// How long an agent takes to end on SIGTERM while its broker, connected, has
// stopped answering (readings wait unacknowledged); -1 when that could not be
// set up.
double EndWithBrokerStalled()
{
    Broker broker;
    SimProcess sim;
    QTemporaryDir folder;
    if (!broker.Start() || !sim.Start({}) || !folder.isValid())
        return -1;
    WritePortsSet(folder.path(), 1, sim.DevicePath());
    QFile ini(QDir(folder.path()).filePath("mqtt.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return -1;
    ini.write(QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=stalled\n").arg(broker.Port()).toUtf8());
    ini.close();
    QProcess agent;
    EndWithThisProcess(agent);
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent.start(QStringLiteral(VX_AGENT_PATH), {"--folder", folder.path(), "--interval", "200"});
    if (!agent.waitForStarted(10000))
        return -1;
    Pump(3000);
    ::kill(pid_t(broker.Pid()), SIGSTOP);
    Pump(1000);
    QElapsedTimer ending;
    ending.start();
    agent.terminate();
    const bool ended = agent.waitForFinished(30000);
    const double ms = double(ending.elapsed());
    ::kill(pid_t(broker.Pid()), SIGCONT);
    return ended ? ms : -1;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long agents = 100;
    long seconds = 300;
    long intervalMs = 1000;
    if ((argc > 1 && !ParseCount(argv[1], 1000, agents)) || (argc > 2 && !ParseCount(argv[2], 86400, seconds)) ||
        (argc > 3 && !ParseCount(argv[3], 60000, intervalMs))) {
        std::fprintf(stderr, "usage: bench_publish [agents] [seconds] [interval ms]\n");
        return 2;
    }
    PrintSyncCosts(QDir::currentPath());
    PrintPayloadCost();

    Broker broker;
    if (!broker.Start()) {
        std::fprintf(stderr, "bench_publish: Mosquitto did not start\n");
        return 1;
    }
    // Each message with the moment it arrived.
    QProcess subscriber;
    EndWithThisProcess(subscriber);
    subscriber.start(QStringLiteral("mosquitto_sub"),
                     {"-h", "127.0.0.1", "-p", QString::number(broker.Port()), "-t", "vx2810/+/+/reading", "-q", "1",
                      "-c", "-i", "bench-sub", "-F", "%U %t %p"});
    if (!subscriber.waitForStarted(10000))
        return 1;

    std::vector<Bench> benches(static_cast<std::size_t>(agents));
    for (std::size_t i = 0; i < benches.size(); ++i) {
        Bench& b = benches[i];
        b.sim = std::make_unique<SimProcess>();
        if (!b.sim->Start({})) {
            std::fprintf(stderr, "bench_publish: instrument %zu did not start\n", i);
            return 1;
        }
        b.folder = std::make_unique<QTemporaryDir>();
        WritePortsSet(b.folder->path(), 1, b.sim->DevicePath());
        QFile ini(QDir(b.folder->path()).filePath("mqtt.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write(QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=b%2\n").arg(broker.Port()).arg(i).toUtf8());
        ini.close();
        b.agent = std::make_unique<QProcess>();
        EndWithThisProcess(*b.agent);
        b.agent->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        b.agent->start(QStringLiteral(VX_AGENT_PATH),
                       {"--folder", b.folder->path(), "--interval", QString::number(intervalMs)});
        if (!b.agent->waitForStarted(10000))
            return 1;
    }

    QByteArray received;
    auto take = [&] { received += subscriber.readAllStandardOutput(); };
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    Pump(int(seconds * 500));
    take();
    const qint64 restartFrom = QDateTime::currentMSecsSinceEpoch();
    broker.Stop();
    if (!broker.Start())
        return 1;
    const qint64 restartTo = QDateTime::currentMSecsSinceEpoch();
    Pump(int(seconds * 500));
    take();
    for (Bench& b : benches) {
        b.cpuMs = CpuMs(b.agent->processId());
        b.peakKb = PeakKb(b.agent->processId());
        b.agent->terminate();
    }
    QElapsedTimer ending;
    ending.start();
    for (Bench& b : benches)
        b.agent->waitForFinished(30000);
    const double lastEndMs = double(ending.elapsed());
    Pump(5000);
    take();

    long replies = 0;
    for (Bench& b : benches) {
        for (const SimEvent& e : b.sim->Events())
            replies += e.kind == SimEvent::Kind::Tx;
    }
    QHash<QString, QSet<qint64>> seqs;
    long messages = 0;
    std::vector<double> delays;
    for (const QByteArray& line : received.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 3)
            continue;
        ++messages;
        const double at = parts[0].toDouble() * 1000.0;
        const QJsonObject o = QJsonDocument::fromJson(line.mid(parts[0].size() + parts[1].size() + 2)).object();
        seqs[QString::fromUtf8(parts[1])].insert(o.value("seq").toInteger());
        const double polled =
            double(QDateTime::fromString(o.value("time").toString(), Qt::ISODateWithMs).toMSecsSinceEpoch());
        // Outside the restart and the reconnection after it.
        if (polled < double(restartFrom) - 1000 || polled > double(restartTo) + 10000)
            delays.push_back(at - polled);
    }
    long distinct = 0;
    for (const QSet<qint64>& s : std::as_const(seqs))
        distinct += s.size();
    double cpu = 0;
    long peak = 0;
    for (const Bench& b : benches) {
        cpu += b.cpuMs;
        peak = std::max(peak, b.peakKb);
    }
    const double p50 = Percentile(delays, 0.5);
    const double p99 = Percentile(delays, 0.99);
    const double cpuPerReading = distinct > 0 ? cpu / double(distinct) : 0;
    const long lost = std::max(0L, replies - distinct - agents); // the last reply of each agent may be cut off by its end
    std::printf("bench_publish: %ld agents, %ld s at %ld ms, one broker restart after %lld s\n", agents, seconds,
                intervalMs, (restartFrom - started) / 1000);
    std::printf("  replies of the instruments %ld, readings arrived %ld, duplicates %ld\n", replies, distinct,
                messages - distinct);
    std::printf("  readings lost %ld (goal 0)\n", lost);
    std::printf("  delay poll to subscriber p50 %.1f ms, p99 %.1f ms (goal p99 <= %.0f ms), outside the restart\n",
                p50, p99, GoalP99Ms);
    std::printf("  agent CPU per reading %.3f ms (goal <= %.1f ms)\n", cpuPerReading, GoalCpuMs);
    std::printf("  agent peak memory %ld kB (goal <= %ld kB)\n", peak, GoalMemoryKb);
    subscriber.terminate();
    subscriber.waitForFinished(5000);
    std::printf("  end on SIGTERM: the last of the agents after %.0f ms; one agent, its broker not answering, "
                "after %.0f ms (goal <= %.0f ms)\n",
                lastEndMs, EndWithBrokerStalled(), GoalEndMs);
    return 0;
}
