// The traffic log under cyclic polling: the main window polls the virtual
// instrument at a 100 ms interval with the log closed until the traffic ring
// is full (about 25 minutes: each poll takes 200 ms and the next tick), then
// with the log open for a given time (default 10 minutes). Prints the rows
// the log holds, resident memory from the moment the log was full, and CPU
// per poll in both phases. Run it on a real X server:
//   xvfb-run -a -s "-screen 0 1400x900x24" env QT_QPA_PLATFORM=xcb bench_traffic_log [open-seconds
//   [closed-seconds-at-most [screenshot.png]]]
// A screenshot, when asked for, is taken of the whole screen once the log is open.

#include "BenchConsole.h"
#include "CountArgument.h"
#include "CpuTime.h"
#include "frmMainProbe.h"
#include "ResidentMemory.h"
#include "ui/Fonts.h"
#include "ui/frmMain.h"
#include "ui/status/StatusBar.h"
#include "ui/traffic/TrafficLogWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

constexpr long DefaultOpenSeconds = 600;
constexpr long DefaultClosedSeconds = 1800;
constexpr long TargetGrowthKb = 2048;
constexpr double TargetExtraCpuMs = 0.5;

// CPU and polls over one phase.
struct Phase {
    double startCpu = 0;
    long startPolls = 0;

    void Start(long polls)
    {
        startCpu = ProcessCpuMilliseconds();
        startPolls = polls;
    }
    double PerPoll(long polls) const
    {
        const long done = polls - startPolls;
        return done > 0 ? (ProcessCpuMilliseconds() - startCpu) / static_cast<double>(done) : 0.0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    long openSeconds = DefaultOpenSeconds;
    long closedSeconds = DefaultClosedSeconds;
    if (argc > 4 || (argc > 1 && !ParseCount(argv[1], 24 * 3600, openSeconds)) ||
        (argc > 2 && !ParseCount(argv[2], 24 * 3600, closedSeconds))) {
        std::fprintf(stderr,
                     "usage: bench_traffic_log [open-seconds [closed-seconds-at-most [screenshot.png]]]\n");
        return 2;
    }
    const QString screenshot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    BenchConsole console;
    if (!console.Start("bench_traffic_log"))
        return 1;
    SimProcess& sim = console.Sim();
    PrintedMessageBoxes& boxes = console.Boxes();
    frmMain& window = console.Window();
    window.move(10, 10);
    window.show();
    frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    const TrafficRing& ring = probe.Diagnostics().Monitor().Traffic();

    long polls = 0;
    CountPolls(c, polls);

    std::printf("bench_traffic_log on %s: log closed until the ring holds %zu frames (at most %ld s), then "
                "open for %ld s\n",
                qPrintable(QGuiApplication::platformName()), ring.Capacity(), closedSeconds, openSeconds);
    QElapsedTimer warmUp;
    warmUp.start();
    while (warmUp.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    Phase closed;
    Phase open;
    double closedPerPoll = 0;
    long fullKb = -1;
    long elapsed = 0;
    long openedAt = -1;
    int exitCode = 0;
    TrafficLogWindow* log = nullptr;
    closed.Start(polls);

    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++elapsed;
        if (openedAt < 0) {
            if (elapsed % 60 == 0)
                std::printf("closed %5ld s: ring %zu frames, polls %ld, %.3f ms CPU a poll, VmRSS %ld kB\n",
                            elapsed, ring.Size(), polls - closed.startPolls, closed.PerPoll(polls),
                            ResidentKb());
            if (ring.Size() < ring.Capacity() && elapsed < closedSeconds)
                return;
            closedPerPoll = closed.PerPoll(polls);
            std::printf("log closed: %ld polls, %.3f ms CPU a poll; ring %zu frames\n",
                        polls - closed.startPolls, closedPerPoll, ring.Size());
            probe.Diagnostics().Bar()->LogButton()->click();
            log = probe.Diagnostics().Log();
            log->move(520, 400);
            openedAt = elapsed;
            return;
        }
        if (elapsed == openedAt + 2) {
            // The first batch has taken the ring whole: from here the log is full.
            fullKb = ResidentKb();
            open.Start(polls);
            std::printf("log open: %d rows, VmRSS %ld kB\n", log->Model().rowCount(), fullKb);
            if (!screenshot.isEmpty()) {
                const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot);
                std::printf("screenshot %s: %s\n", qPrintable(screenshot), saved ? "saved" : "NOT saved");
            }
            return;
        }
        if (fullKb < 0)
            return;
        const long openFor = elapsed - openedAt - 2;
        if (openFor % 60 == 0 && openFor < openSeconds)
            std::printf("open %5ld s: %d rows, VmRSS %ld kB (%+ld kB), %.3f ms CPU a poll\n", openFor,
                        log->Model().rowCount(), ResidentKb(), ResidentKb() - fullKb, open.PerPoll(polls));
        if (openFor < openSeconds)
            return;
        tick.stop();
        const double openPerPoll = open.PerPoll(polls);
        const long growth = ResidentKb() - fullKb;
        const int rows = log->Model().rowCount();
        c.cmdStopOnce->click();
        std::printf("end: %ld polls with the log open; %d rows (ring %zu); VmRSS growth %+ld kB since full\n",
                    polls - open.startPolls, rows, ring.Size(), growth);
        std::printf("CPU a poll: %.3f ms closed, %.3f ms open, %+.3f ms\n", closedPerPoll, openPerPoll,
                    openPerPoll - closedPerPoll);
        const bool held = rows == static_cast<int>(ring.Capacity());
        const bool flat = growth <= TargetGrowthKb;
        const bool cheap = openPerPoll - closedPerPoll <= TargetExtraCpuMs;
        std::printf("targets: log holds %zu rows %s; growth <= %ld kB %s; extra CPU <= %.1f ms %s\n",
                    ring.Capacity(), held ? "met" : "NOT met", TargetGrowthKb, flat ? "met" : "NOT met",
                    TargetExtraCpuMs, cheap ? "met" : "NOT met");
        std::printf("messages shown %d; instrument errors %lld\n", boxes.shown,
                    static_cast<long long>(sim.Errors().size()));
        exitCode = held && flat && cheap && boxes.shown == 0 ? 0 : 1;
        QTimer::singleShot(500, &app, &QCoreApplication::quit);
    });
    tick.start();

    c.txtTimerSet[0]->setText(QStringLiteral("100"));
    c.cmdOneM->click();
    app.exec();
    return exitCode;
}
