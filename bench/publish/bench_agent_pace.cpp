// One agent on a virtual instrument (16 registers at 9600 8N1) publishing
// into a real Mosquitto with its outbox, at 1000, 100 and 0 ms. Prints per
// interval the readings a second (at 0 beside the line's floor), the CPU a
// reading of each of the agent's threads, its peak memory and the age of a
// reading at a subscriber: from its `time`, the reply's last byte, to its
// arrival. Each figure is printed beside what it has to beat.
// Usage: bench_agent_pace [seconds an interval, default 30] [rounds, default 1]
//
// Rounds run the intervals in turn again, so that the runs of one interval
// are spread over the time others share the machine with. Pin the bench
// (taskset) for figures that compare: its agent and instrument inherit it.

#include "Broker.h"
#include "CountArgument.h"
#include "ResidentMemory.h"
#include "SimProcess.h"
#include "bus/LineFloor.h"
#include "transport/LineSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Registers = 16;
constexpr double GoalCpuMs = 0.25;
constexpr double GoalPeakMb = 12;
constexpr double GoalAgeMs = 3;
constexpr double GoalShareOfFloor = 0.9;
// What the agent was measured against side by side (this kind of machine, 16
// registers at 9600 8N1, a real Mosquitto).
constexpr const char* PeerFigures =
    "  to beat, at 100 ms: pymodbus + paho 10.0 a second, 0.6-0.8 ms old, 0.81-0.90 ms CPU at 1000 ms, 25.1 MB;\n"
    "    Node-RED + node-red-contrib-modbus 9.98 a second, 0.9-1.4 ms old, 2.35-3.41 ms CPU, 124-128 MB;\n"
    "    mbpoll + mosquitto_pub 5.77 a second, 3.4-3.6 ms old, 7.9-8.4 ms CPU, 3.1 MB;\n"
    "    the agent before: 3.33 a second, 154 ms old, 0.75-0.82 ms CPU, 13.5 MB\n";

// Sleeps in the event loop while the agent runs.
void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Nanoseconds on the CPU of each thread of a process, summed by thread name
// (the first field of /proc/<pid>/task/<tid>/schedstat: exact, where stat's
// ticks are 10 ms).
QMap<QString, double> ThreadCpuNs(qint64 pid)
{
    QMap<QString, double> byName;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll().trimmed());
        byName[name] += schedstat.readAll().split(' ').value(0).toDouble();
    }
    return byName;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Run {
    double perSecond = 0;
    QMap<QString, double> cpuMsPerReading;
    double cpuMsPerReadingAll = 0;
    double peakMb = 0;
    double medianAgeMs = 0;
    double p99AgeMs = 0;
    long readings = 0;
};

// One agent at intervalMs for seconds (the first two left out as its
// start-up), on an instrument of its own.
bool Measure(const Broker& broker, int intervalMs, int seconds, int round, Run& run)
{
    const QString bench = QStringLiteral("pace%1r%2").arg(intervalMs).arg(round);
    QProcess subscriber;
    EndWithThisProcess(subscriber);
    subscriber.start(QStringLiteral("mosquitto_sub"),
                     {"-h", "127.0.0.1", "-p", QString::number(broker.Port()), "-t",
                      QStringLiteral("vx2810/%1/+/reading").arg(bench), "-q", "1", "-F", "%U %p"});
    SimProcess sim;
    QTemporaryDir folder;
    if (!subscriber.waitForStarted(10000) || !sim.Start({}) || !folder.isValid())
        return false;
    WritePortsSet(folder.path(), 1, sim.DevicePath());
    QFile ini(QDir(folder.path()).filePath("mqtt.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=%2\n").arg(broker.Port()).arg(bench).toUtf8());
    ini.close();
    QProcess agent;
    EndWithThisProcess(agent);
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent.start(QStringLiteral(VX_AGENT_PATH),
                {"--folder", folder.path(), "--interval", QString::number(intervalMs)});
    if (!agent.waitForStarted(10000))
        return false;

    Pump(2000);
    const QMap<QString, double> cpu0 = ThreadCpuNs(agent.processId());
    const qint64 from = QDateTime::currentMSecsSinceEpoch();
    Pump((seconds - 2) * 1000);
    const QMap<QString, double> cpu1 = ThreadCpuNs(agent.processId());
    const qint64 to = QDateTime::currentMSecsSinceEpoch();
    run.peakMb = double(PeakKb(agent.processId())) / 1024.0;
    Pump(500); // the last readings of the span reach the subscriber
    agent.terminate();
    agent.waitForFinished(30000);
    subscriber.terminate();
    subscriber.waitForFinished(5000);

    std::vector<double> ages;
    for (const QByteArray& line : subscriber.readAllStandardOutput().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        const double arrived = line.left(space).toDouble() * 1000.0;
        const QJsonObject o = QJsonDocument::fromJson(line.mid(space + 1)).object();
        const double at =
            double(QDateTime::fromString(o.value("time").toString(), Qt::ISODateWithMs).toMSecsSinceEpoch());
        if (at >= double(from) && at < double(to))
            ages.push_back(arrived - at);
    }
    run.readings = long(ages.size());
    if (run.readings == 0)
        return false;
    run.perSecond = double(run.readings) * 1000.0 / double(to - from);
    double all = 0;
    for (auto t = cpu1.cbegin(); t != cpu1.cend(); ++t) {
        const double ms = (t.value() - cpu0.value(t.key())) / 1e6;
        run.cpuMsPerReading[t.key()] = ms / double(run.readings);
        all += ms;
    }
    run.cpuMsPerReadingAll = all / double(run.readings);
    run.medianAgeMs = Median(ages);
    std::sort(ages.begin(), ages.end());
    run.p99AgeMs = ages[std::min(ages.size() - 1, std::size_t(0.99 * double(ages.size())))];
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long seconds = 30;
    long rounds = 1;
    if ((argc > 1 && !ParseCount(argv[1], 3600, seconds)) || (argc > 2 && !ParseCount(argv[2], 100, rounds)) ||
        seconds < 5) {
        std::fprintf(stderr, "usage: bench_agent_pace [seconds an interval, at least 5] [rounds]\n");
        return 2;
    }
    Broker broker;
    if (!broker.Start()) {
        std::fprintf(stderr, "bench_agent_pace: Mosquitto did not start\n");
        return 1;
    }
    const LineSettings line = *ParseLineSettings(QStringLiteral("9600,N,8,1"));
    // The instrument answers after the wire time alone: no turnaround.
    const PollFloor floor = FloorOf(line, 8, 5 + 2 * Registers, 0);
    std::printf("bench_agent_pace: one agent, 16 registers at 9600 8N1, a real Mosquitto, the outbox on; "
                "%ld s an interval, %ld round(s)\n%s",
                seconds, rounds, PeerFigures);
    for (long round = 0; round < rounds; ++round) {
        for (const int interval : {1000, 100, 0}) {
            Run run;
            if (!Measure(broker, interval, int(seconds), int(round), run)) {
                std::fprintf(stderr, "bench_agent_pace: the run at %d ms could not be made\n", interval);
                return 1;
            }
            const double wanted = interval > 0 ? std::min(1000.0 / interval, floor.PollsPerSecond())
                                               : GoalShareOfFloor * floor.PollsPerSecond();
            std::printf("interval %d ms (round %ld): %ld readings\n", interval, round + 1, run.readings);
            if (interval > 0)
                std::printf("  readings a second %.2f (goal %.2f)\n", run.perSecond, wanted);
            else
                std::printf("  readings a second %.2f, the line's floor %.2f (goal >= %.2f, 0.9 of it)\n",
                            run.perSecond, floor.PollsPerSecond(), wanted);
            std::printf("  CPU a reading, all threads %.3f ms (goal <= %.2f ms)\n", run.cpuMsPerReadingAll,
                        GoalCpuMs);
            for (auto t = run.cpuMsPerReading.cbegin(); t != run.cpuMsPerReading.cend(); ++t)
                std::printf("    thread %s %.3f ms\n", qPrintable(t.key()), t.value());
            std::printf("  peak memory %.1f MB (goal <= %.0f MB)\n", run.peakMb, GoalPeakMb);
            std::printf("  age at the subscriber, last byte to arrival: median %.1f ms, p99 %.1f ms "
                        "(goal median <= %.0f ms)\n",
                        run.medianAgeMs, run.p99AgeMs, GoalAgeMs);
            std::fflush(stdout);
        }
    }
    return 0;
}
