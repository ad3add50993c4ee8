// The traffic log under cyclic polling: the main window polls the virtual
// instrument at a 1000 ms interval, then at 100 ms, each time with the log
// closed, open, and closed again, for a given time a phase (default 60 s).
// The ring is filled before the first poll, so that the log opens full, as
// after a long session. Prints, for each interval and phase, CPU a poll (every
// thread of the process), the period at the instrument (median and p99 of the
// gap between requests less the interval) and resident memory; then idle CPU,
// not polling, with the log closed and open. Run it on a real X server:
//   xvfb-run -a -s "-screen 0 1400x900x24" env QT_QPA_PLATFORM=xcb bench_traffic_log [seconds-a-phase
//   [screenshot.png]]
// A screenshot, when asked for, is taken of the whole screen once the log is open.

#include "BenchConsole.h"
#include "CountArgument.h"
#include "CpuTime.h"
#include "ResidentMemory.h"
#include "Spin.h"
#include "WireBytes.h"
#include "frmMainProbe.h"
#include "ui/Fonts.h"
#include "ui/MainWindowControls.h"
#include "ui/status/StatusBar.h"
#include "ui/traffic/TrafficLogWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr long DefaultPhaseSeconds = 60;
constexpr long TargetGrowthKb = 5 * 1024;
constexpr double TargetExtraCpuMs = 0.5;
constexpr double TargetPeriodP99Ms = 2.0;
constexpr double TargetIdlePercent = 0.05;

const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
const QByteArray reply = Hex("02 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00"
                             " 00 00 00 00 D2 09 E2 09 60 01 54");

// The period is the gap between requests at the instrument: at 1000 ms the
// interval, at 100 ms the exchange and the next tick (about 300 ms).
struct Figures {
    long polls = 0;
    double cpuPerPoll = 0;
    double medianGap = 0;       // ms
    double p99AbsDeviation = 0; // ms, |gap - median gap|
    double p99AbsLate = 0;      // ms, |gap - interval|
    long residentKb = 0;
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Requests the instrument received from fromMicros on.
std::vector<std::int64_t> RequestsSince(const SimProcess& sim, std::int64_t fromMicros)
{
    std::vector<std::int64_t> times;
    for (const SimEvent& event : sim.Events())
        if (event.kind == SimEvent::Kind::Rx && event.micros >= fromMicros)
            times.push_back(event.micros);
    return times;
}

// Polls for seconds while whatever the phase set up stays as it is.
Figures Measure(const SimProcess& sim, const long& polls, int intervalMs, long seconds)
{
    const long startPolls = polls;
    const double startCpu = ProcessCpuMilliseconds();
    const std::int64_t from = SimProcess::NowMicros();
    Spin(static_cast<int>(seconds * 1000));
    Figures figures;
    figures.polls = polls - startPolls;
    figures.cpuPerPoll = figures.polls > 0 ? (ProcessCpuMilliseconds() - startCpu) / static_cast<double>(figures.polls) : 0.0;
    const std::vector<std::int64_t> requests = RequestsSince(sim, from);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < requests.size(); ++i)
        gaps.push_back(static_cast<double>(requests[i] - requests[i - 1]) / 1e3);
    figures.medianGap = Percentile(gaps, 50);
    std::vector<double> fromMedian;
    std::vector<double> fromInterval;
    for (const double gap : gaps) {
        fromMedian.push_back(std::abs(gap - figures.medianGap));
        fromInterval.push_back(std::abs(gap - intervalMs));
    }
    figures.p99AbsDeviation = Percentile(fromMedian, 99);
    figures.p99AbsLate = Percentile(fromInterval, 99);
    figures.residentKb = ResidentKb();
    return figures;
}

void Print(int intervalMs, const char* phase, const Figures& f)
{
    std::printf("%4d ms, log %-12s %5ld polls, %.3f ms CPU a poll; period at the instrument %.2f ms median, "
                "p99 |gap - median| %.2f ms, p99 |gap - interval| %.2f ms; VmRSS %ld kB\n",
                intervalMs, phase, f.polls, f.cpuPerPoll, f.medianGap, f.p99AbsDeviation, f.p99AbsLate,
                f.residentKb);
}

// CPU of the whole process over seconds, in % of one core.
double IdlePercent(long seconds)
{
    const double start = ProcessCpuMilliseconds();
    Spin(static_cast<int>(seconds * 1000));
    return (ProcessCpuMilliseconds() - start) / static_cast<double>(seconds * 1000) * 100.0;
}

} // namespace

int main(int argc, char** argv)
{
    long phaseSeconds = DefaultPhaseSeconds;
    if (argc > 3 || (argc > 1 && !ParseCount(argv[1], 24 * 3600, phaseSeconds))) {
        std::fprintf(stderr, "usage: bench_traffic_log [seconds-a-phase [screenshot.png]]\n");
        return 2;
    }
    const QString screenshot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    BenchConsole console;
    if (!console.Start("bench_traffic_log"))
        return 1;
    const SimProcess& sim = console.Sim();
    frmMain& window = console.Window();
    window.move(10, 10);
    window.show();
    frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    LineMonitor& monitor = probe.Diagnostics().Monitor();
    ExchangeRecord told =
        BuildRecord(ExchangeKind::MeasurementPoll, poll, reply, {}, {}, {{}, 0, 1000, 40'000, 47'300});
    told.ended = QDateTime::currentDateTime();
    for (std::size_t i = 0; i < monitor.Traffic().Capacity() / 2; ++i)
        monitor.Record(told);
    long polls = 0;
    CountPolls(c, polls);
    Spin(1000);
    std::printf("bench_traffic_log on %s: ring %zu frames before the first poll, %ld s a phase\n",
                qPrintable(QGuiApplication::platformName()), monitor.Traffic().Size(), phaseSeconds);

    const long closedKb = ResidentKb();
    long openKb = -1;
    long reclosedKb = -1;
    bool cheap = true;
    bool steady = true;
    bool unchanged = true;
    TrafficLogWindow* log = nullptr;
    for (const int intervalMs : {1000, 100}) {
        c.txtTimerSet[0]->setText(QString::number(intervalMs));
        c.cmdOneM->click();
        Spin(1000);
        const Figures closed = Measure(sim, polls, intervalMs, phaseSeconds);
        Print(intervalMs, "closed", closed);
        if (!log) {
            probe.Diagnostics().Bar()->LogButton()->click();
            log = probe.Diagnostics().Log();
            log->move(520, 400);
        } else {
            log->show();
        }
        // The first batch comes as the log opens; the figures start after it.
        Spin(1000);
        if (!screenshot.isEmpty() && intervalMs == 1000) {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot);
            std::printf("screenshot %s: %s\n", qPrintable(screenshot), saved ? "saved" : "NOT saved");
        }
        const Figures open = Measure(sim, polls, intervalMs, phaseSeconds);
        Print(intervalMs, "open", open);
        log->close();
        Spin(1000);
        const Figures reclosed = Measure(sim, polls, intervalMs, phaseSeconds);
        Print(intervalMs, "closed again", reclosed);
        c.cmdStopOnce->click();
        Spin(1000);
        std::printf("CPU a poll at %d ms: %.3f ms closed, %.3f ms open, %+.3f ms\n", intervalMs,
                    closed.cpuPerPoll, open.cpuPerPoll, open.cpuPerPoll - closed.cpuPerPoll);
        if (openKb < 0) {
            openKb = open.residentKb;
            reclosedKb = reclosed.residentKb;
        }
        cheap = cheap && open.cpuPerPoll - closed.cpuPerPoll <= TargetExtraCpuMs;
        steady = steady && (intervalMs < 1000 || open.p99AbsLate <= TargetPeriodP99Ms);
        // Half the open log's allowance: a busy machine moves a phase by a few tenths.
        unchanged = unchanged && reclosed.cpuPerPoll - closed.cpuPerPoll <= TargetExtraCpuMs / 2;
    }

    const double idleClosed = IdlePercent(phaseSeconds);
    log->show();
    Spin(1000);
    const double idleOpen = IdlePercent(phaseSeconds);
    std::printf("idle, not polling: %.4f %% of a core closed, %.4f %% open\n", idleClosed, idleOpen);
    std::printf("VmRSS %ld kB closed, %ld kB open (%+ld kB), %ld kB closed again (%+ld kB); log %d rows\n",
                closedKb, openKb, openKb - closedKb, reclosedKb, reclosedKb - closedKb, log->Model().rowCount());

    const bool small = openKb - closedKb <= TargetGrowthKb;
    const bool quiet = idleOpen <= TargetIdlePercent;
    std::printf("targets: open <= %+ld kB %s; extra CPU <= %.1f ms a poll %s; period p99 open at 1000 ms within %.1f ms %s; "
                "idle open <= %.2f %% %s; closed again as before %s\n",
                TargetGrowthKb, small ? "met" : "NOT met", TargetExtraCpuMs, cheap ? "met" : "NOT met",
                TargetPeriodP99Ms, steady ? "met" : "NOT met", TargetIdlePercent, quiet ? "met" : "NOT met",
                unchanged ? "met" : "NOT met");
    std::printf("messages shown %d; instrument errors %lld\n", console.Boxes().shown,
                static_cast<long long>(sim.Errors().size()));
    return small && cheap && steady && quiet && unchanged && console.Boxes().shown == 0 ? 0 : 1;
}
