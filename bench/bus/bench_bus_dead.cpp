// The main station cycling at 1 s with 0, 10, 40 and 246 silent stations
// listed in stations.set beside it, in the console and in the agent, against
// the virtual instrument with wire time at 9600 baud. Prints the main
// station's period (mean and longest, from the instrument's own log) beside
// its bound, the interval plus one reply wait. Not a test.
// Usage: bench_bus_dead [periods per run, default 8]

#include "BenchConsole.h"
#include "CountArgument.h"
#include "SimProcess.h"
#include "Spin.h"
#include "TestFiles.h"
#include "bus/LineFloor.h"
#include "codec/Frames.h"
#include "frmMainProbe.h"
#include "transport/LineSettings.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int IntervalMs = 1000;
constexpr std::uint8_t Main = 2;

QByteArray StationsSet(int dead)
{
    QByteArray bytes = "2,\"主站\"\r\n";
    for (int k = 0; k < dead; ++k) {
        const int address = k + 3 > 247 ? 1 : k + 3; // 3..247, then 1
        bytes += QByteArray::number(address) + ",\"站\"\r\n";
    }
    return bytes;
}

// The moments the main station's requests reached the instrument.
QList<std::int64_t> MainRequests(const SimProcess& sim)
{
    QList<std::int64_t> moments;
    for (const SimEvent& e : sim.Events()) {
        if (e.kind == SimEvent::Kind::Rx && !e.bytes.isEmpty() && std::uint8_t(e.bytes[0]) == Main)
            moments.append(e.micros);
    }
    return moments;
}

// Waits for periods + 2 main requests and prints the periods after the first.
bool Report(const char* where, int dead, const SimProcess& sim, long periods, double boundMs)
{
    Spin(int((periods + 3) * IntervalMs * 4), [&] { return MainRequests(sim).size() >= periods + 2; });
    const QList<std::int64_t> moments = MainRequests(sim);
    if (moments.size() < periods + 2) {
        std::printf("%-8s %4d dead: only %lld polls of the main station\n", where, dead, qsizetype(moments.size()));
        return false;
    }
    double sum = 0;
    double longest = 0;
    for (qsizetype k = 2; k < moments.size(); ++k) {
        const double ms = double(moments[k] - moments[k - 1]) / 1000.0;
        sum += ms;
        longest = std::max(longest, ms);
    }
    const double mean = sum / double(moments.size() - 2);
    std::printf("%-8s %4d dead: main period mean %7.1f ms, longest %7.1f ms (bound %.1f ms) %s\n", where, dead, mean,
                longest, boundMs, longest <= boundMs ? "within" : "OVER");
    return true;
}

bool RunConsole(int dead, long periods, double boundMs)
{
    BenchConsole console;
    if (!console.Start("bench_bus_dead", {"--station", "2"}, {{"stations.set", StationsSet(dead)}}))
        return false;
    console.Window().show();
    const frmMainProbe probe(console.Window());
    probe.Controls().txtTimerSet[0]->setText(QString::number(IntervalMs));
    probe.Controls().cmdOneM->click();
    const bool told = Report("console", dead, console.Sim(), periods, boundMs);
    probe.Controls().cmdStopOnce->click();
    return told;
}

bool RunAgent(int dead, long periods, double boundMs)
{
    SimProcess sim;
    QTemporaryDir folder;
    if (!sim.Start({"--station", "2"}))
        return false;
    WritePortsSet(folder.path(), 9, sim.DevicePath());
    if (!WriteFile(folder.filePath("comm.set"), "9,9600\r\n") || !WriteFile(folder.filePath("ModSet.set"), "1,2,16,0\r\n") ||
        !WriteFile(folder.filePath("stations.set"), StationsSet(dead)))
        return false;
    QProcess agent;
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithThisProcess(agent);
    // --record: without mqtt.ini or it the agent has nothing to do and ends.
    agent.start(QStringLiteral(VX_AGENT_PATH),
                {"--folder", folder.path(), "--interval", QString::number(IntervalMs), "--record"});
    if (!agent.waitForStarted(10000))
        return false;
    const bool told = Report("agent", dead, sim, periods, boundMs);
    agent.terminate();
    agent.waitForFinished(10000);
    return told;
}

} // namespace

int main(int argc, char** argv)
{
    long periods = 8;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 1000, periods))) {
        std::fprintf(stderr, "usage: bench_bus_dead [periods per run, 1..1000]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    const double replyWaitMs =
        double(ReplyWaitOf(*ParseLineSettings(QStringLiteral("9600,N,8,1")), 8, ReadReplyLength(16))) / 1000.0;
    const double boundMs = IntervalMs + replyWaitMs;
    std::printf("main station every %d ms, 16 registers at 9600 8N1; one reply wait %.1f ms\n", IntervalMs,
                replyWaitMs);
    bool all = true;
    for (const int dead : {0, 10, 40, 246})
        all = RunConsole(dead, periods, boundMs) && all;
    for (const int dead : {0, 10, 40, 246})
        all = RunAgent(dead, periods, boundMs) && all;
    return all ? 0 : 1;
}
