// Soak run: the main window polls the virtual instrument every 100 ms for a
// given number of seconds (default an hour) and prints resident memory, polls
// done and CPU per poll as it goes. Usage: bench_soak [seconds]

#include "BenchConsole.h"
#include "CountArgument.h"
#include "CpuTime.h"
#include "frmMainProbe.h"
#include "ResidentMemory.h"
#include "ui/Fonts.h"
#include "ui/FrameCacheStyle.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

constexpr long DefaultSeconds = 3600;
constexpr long TargetGrowthKb = 1024; // over an hour

// Counts what reached the instrument and what it answered, from its event log.
void CountLog(const SimProcess& sim, long& requests, long& replies)
{
    requests = 0;
    replies = 0;
    for (const SimEvent& event : sim.Events())
        ++(event.kind == SimEvent::Kind::Rx ? requests : replies);
}

} // namespace

int main(int argc, char** argv)
{
    long seconds = DefaultSeconds;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 7 * 24 * 3600, seconds))) {
        std::fprintf(stderr, "usage: bench_soak [seconds]   (1..604800, default %ld)\n", DefaultSeconds);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the log is read while the run goes on
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    QApplication::setStyle(new FrameCacheStyle); // as the console draws

    BenchConsole console;
    if (!console.Start("bench_soak"))
        return 1;
    SimProcess& sim = console.Sim();
    PrintedMessageBoxes& boxes = console.Boxes();
    frmMain& window = console.Window();
    window.show();
    MainWindowControls& c = frmMainProbe(window).Controls();

    long polls = 0; // requests the window sent, counted as each goes out
    CountPolls(c, polls);

    const long reportEvery = seconds >= 600 ? 300 : 10;
    std::printf("bench_soak: %ld s of cyclic polling every 100 ms, a report every %ld s\n", seconds,
                reportEvery);
    const long shownKb = ResidentKb();
    // The first paint and the first poll fill the backing store and the font
    // caches once; growth is counted from after them.
    QElapsedTimer warmUp;
    warmUp.start();
    while (warmUp.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    c.comDoOnce->click();
    QCoreApplication::processEvents();
    const long startKb = ResidentKb();
    const double startCpu = ProcessCpuMilliseconds();
    const long startPolls = polls;
    long firstReportKb = -1;
    long elapsed = 0;
    std::printf("start: VmRSS %ld kB (%ld kB before the first paint and poll)\n", startKb, shownKb);

    const auto report = [&](const char* when) {
        const long kb = ResidentKb();
        const double cpu = ProcessCpuMilliseconds() - startCpu;
        const long done = polls - startPolls;
        std::printf("%s %6ld s: VmRSS %ld kB (%+ld kB since start), polls %ld, CPU %.0f ms, %.3f ms a poll\n",
                    when, elapsed, kb, kb - startKb, done, cpu, done ? cpu / double(done) : 0.0);
        return kb;
    };

    QTimer reports;
    reports.setInterval(std::chrono::seconds(reportEvery));
    QObject::connect(&reports, &QTimer::timeout, [&] {
        elapsed += reportEvery;
        const long kb = report("at");
        if (firstReportKb < 0)
            firstReportKb = kb;
    });

    int exitCode = 0;
    QTimer::singleShot(std::chrono::seconds(seconds), [&] {
        reports.stop();
        elapsed = seconds;
        c.cmdStopOnce->click();
        // Let a poll still waiting finish before the last figures.
        QTimer::singleShot(500, [&] {
            const long endKb = report("end");
            long requests = 0;
            long replies = 0;
            CountLog(sim, requests, replies);
            std::printf("instrument: %ld requests, %ld replies; messages shown %d\n", requests, replies,
                        boxes.shown);
            std::printf("growth: %+ld kB since start", endKb - startKb);
            if (firstReportKb >= 0)
                std::printf(", %+ld kB since the first report", endKb - firstReportKb);
            if (seconds >= 3600)
                std::printf("; target <= %ld kB over an hour: %s\n", TargetGrowthKb,
                            endKb - startKb <= TargetGrowthKb ? "met" : "NOT met");
            else
                std::printf("; target <= %ld kB over an hour: judged on a run of an hour\n", TargetGrowthKb);
            if (requests != polls || replies != polls || boxes.shown != 0) {
                std::printf("bench_soak: the run was not clean\n");
                exitCode = 1;
            }
            app.quit();
        });
    });

    c.txtTimerSet[0]->setText(QStringLiteral("100"));
    c.cmdOneM->click();
    reports.start();
    app.exec();
    return exitCode;
}
