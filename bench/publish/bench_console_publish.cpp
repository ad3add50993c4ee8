// What publishing adds to the console's poll: the main window cycles every
// 100 ms against the virtual instrument, without mqtt.ini and with one naming
// a Mosquitto on this machine, each twice and interleaved, a window of its own
// for each phase; prints CPU per poll of the process (publisher thread and
// Paho's included) with publishing off and on, and what it adds.
// Usage: bench_console_publish [seconds a phase, default 60]. Run on a real X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb bench/publish/bench_console_publish

#include "BenchConsole.h"
#include "Broker.h"
#include "CountArgument.h"
#include "CpuTime.h"
#include "Spin.h"
#include "TestFiles.h"
#include "frmMainProbe.h"
#include "ui/Fonts.h"
#include "ui/MainWindowControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr double GoalAddedMs = 1.0;

} // namespace

int main(int argc, char** argv)
{
    long seconds = 60;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 3600, seconds))) {
        std::fprintf(stderr, "usage: bench_console_publish [seconds a phase, 1..3600]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    Broker broker;
    if (!broker.Start()) {
        std::fprintf(stderr, "bench_console_publish: Mosquitto did not start\n");
        return 1;
    }
    Subscriber subscriber(broker, QStringLiteral("vx2810/+/+/reading"));
    if (!subscriber.Start())
        return 1;
    std::printf("bench_console_publish on the %s platform: %ld s a phase, cycling every 100 ms\n",
                qPrintable(QGuiApplication::platformName()), seconds);

    int shown = 0;
    const auto run = [&](bool publish) -> std::optional<CpuPhase> {
        BenchConsole console;
        if (publish &&
            !WriteFile(console.Folder().filePath("mqtt.ini"),
                       QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=bench\n").arg(broker.Port()).toUtf8()))
            return std::nullopt;
        if (!console.Start("bench_console_publish"))
            return std::nullopt;
        console.Window().show();
        frmMainProbe probe(console.Window());
        MainWindowControls& c = probe.Controls();
        long polls = 0;
        CountPolls(c, polls);
        c.txtTimerSet[0]->setText(QStringLiteral("100"));
        c.cmdOneM->click();
        Spin(2000);
        CpuPhase phase;
        const long startPolls = polls;
        const double startCpu = ProcessCpuMilliseconds();
        Spin(static_cast<int>(seconds * 1000));
        phase.cpuMs = ProcessCpuMilliseconds() - startCpu;
        phase.polls = polls - startPolls;
        c.cmdStopOnce->click();
        shown += console.Boxes().shown;
        std::printf("publishing %-3s: %ld polls, CPU %.0f ms, %.3f ms a poll\n", publish ? "on" : "off",
                    phase.polls, phase.cpuMs, phase.PerPoll());
        return phase;
    };
    CpuPhase off;
    CpuPhase on;
    for (int round = 0; round < 2; ++round) {
        for (const bool publish : {false, true}) {
            const std::optional<CpuPhase> phase = run(publish);
            if (!phase)
                return 1;
            CpuPhase& total = publish ? on : off;
            total.polls += phase->polls;
            total.cpuMs += phase->cpuMs;
        }
    }
    Spin(5000, [&] { return subscriber.Messages().size() >= on.polls; });
    const long arrived = long(subscriber.Messages().size());

    const double added = on.PerPoll() - off.PerPoll();
    const bool met = added <= GoalAddedMs;
    std::printf("per poll: publishing off %.3f ms, on %.3f ms, %+.3f ms added; target <= %.0f ms added: %s\n",
                off.PerPoll(), on.PerPoll(), added, GoalAddedMs, met ? "met" : "NOT met");
    std::printf(
        "readings published %ld (the polls while on: %ld and those around the phases); messages shown %d\n",
        arrived, on.polls, shown);
    return met && shown == 0 ? 0 : 1;
}
