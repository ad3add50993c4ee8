// The device of the open port vanishes in the middle of cyclic polling (every
// 100 ms) and comes back on the same link path. Prints the CPU the console
// spends while the device is gone and how long after its return the next
// request reaches it. Usage: bench_reconnect [seconds gone, default 10]

#include "BenchConsole.h"
#include "CountArgument.h"
#include "CpuTime.h"
#include "frmMainProbe.h"
#include "Spin.h"
#include "ui/Fonts.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

constexpr double TargetCpuPercent = 1.0;
constexpr double TargetReconnectMs = 2000;

long Requests(const SimProcess& sim)
{
    long count = 0;
    for (const SimEvent& event : sim.Events())
        count += event.kind == SimEvent::Kind::Rx;
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    long seconds = 10;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 3600, seconds))) {
        std::fprintf(stderr, "usage: bench_reconnect [seconds gone, 1..3600]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    BenchConsole console;
    if (!console.Start("bench_reconnect"))
        return 1;
    SimProcess& sim = console.Sim();
    const QString link = sim.DevicePath();
    PrintedMessageBoxes& boxes = console.Boxes();
    frmMain& window = console.Window();
    window.show();
    const frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    c.txtTimerSet[0]->setText(QStringLiteral("100"));
    c.cmdOneM->click();
    Spin(1000);
    const long before = Requests(sim);

    // SIGKILL leaves the link behind, as a pulled adapter leaves a stale name;
    // the link is then removed as udev removes it.
    sim.Kill();
    QFile::remove(link);
    Spin(3000, [&] { return !probe.Port().PortOpen(); });
    if (probe.Port().PortOpen()) {
        std::fprintf(stderr, "bench_reconnect: the port still reads open after the device went\n");
        return 1;
    }
    const double cpuStart = ProcessCpuMilliseconds();
    QElapsedTimer gone;
    gone.start();
    Spin(int(seconds) * 1000);
    const double cpuGone = ProcessCpuMilliseconds() - cpuStart;
    const double goneMs = double(gone.elapsed());
    const double percent = 100.0 * cpuGone / goneMs;

    SimProcess back;
    QString error;
    back.SetLinkPath(link);
    if (!back.Start({}, &error)) {
        std::fprintf(stderr, "bench_reconnect: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer returned;
    returned.start();
    Spin(10000, [&] { return Requests(back) > 0; });
    const double reconnectMs = Requests(back) > 0 ? double(returned.elapsed()) : -1;
    c.cmdStopOnce->click();

    std::printf("bench_reconnect: cyclic polling every 100 ms, %ld requests before the device went\n", before);
    std::printf("device gone %.0f ms: CPU %.1f ms, %.3f%% of a core (target < %.0f%%: %s)\n", goneMs, cpuGone,
                percent, TargetCpuPercent, percent < TargetCpuPercent ? "met" : "NOT met");
    if (reconnectMs < 0)
        std::printf("device back: never polled again within 10 s (target %.0f ms: NOT met)\n", TargetReconnectMs);
    else
        std::printf("device back: first request after %.0f ms (target < %.0f ms: %s)\n", reconnectMs,
                    TargetReconnectMs, reconnectMs < TargetReconnectMs ? "met" : "NOT met");
    std::printf("messages shown: %d\n", boxes.shown);
    return reconnectMs >= 0 && reconnectMs < TargetReconnectMs && percent < TargetCpuPercent ? 0 : 1;
}
