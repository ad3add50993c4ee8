// What recording and an open trend add to a poll: the main window cycles every
// 100 ms against the virtual instrument with both off, recording only, the
// trend only (open, following, span 10 min) and both, each twice; prints CPU
// per poll of each phase and what each adds above both off.
// Usage: bench_recording_cpu [seconds a phase, default 60]. Run on a real X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb bench/recording/bench_recording_cpu

#include "BenchConsole.h"
#include "CountArgument.h"
#include "CpuTime.h"
#include "frmMainProbe.h"
#include "Spin.h"
#include "ui/Fonts.h"
#include "ui/frmMain.h"
#include "ui/trend/TrendWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    long seconds = 60;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 3600, seconds))) {
        std::fprintf(stderr, "usage: bench_recording_cpu [seconds a phase, 1..3600]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    BenchConsole console;
    if (!console.Start("bench_recording_cpu"))
        return 1;
    const QTemporaryDir& folder = console.Folder();
    PrintedMessageBoxes& boxes = console.Boxes();
    frmMain& window = console.Window();
    window.show();
    frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    long polls = 0;
    CountPolls(c, polls);
    std::printf("bench_recording_cpu on the %s platform: %ld s a phase, cycling every 100 ms\n",
                qPrintable(QGuiApplication::platformName()), seconds);

    c.txtTimerSet[0]->setText(QStringLiteral("100"));
    c.cmdOneM->click();
    const auto run = [&](bool record, bool trend) {
        RecordingControls& recording = probe.Recording();
        recording.SetRecording(record);
        if (trend) {
            recording.OpenTrend();
            recording.Trend()->SetSpan(TrendWindow::Span::TenMinutes);
        } else if (recording.Trend()) {
            recording.Trend()->close();
        }
        Spin(1000);
        CpuPhase phase;
        const long startPolls = polls;
        const double startCpu = ProcessCpuMilliseconds();
        Spin(static_cast<int>(seconds * 1000));
        phase.cpuMs = ProcessCpuMilliseconds() - startCpu;
        phase.polls = polls - startPolls;
        std::printf("recording %-3s, trend %-6s: %ld polls, CPU %.0f ms, %.3f ms a poll\n", record ? "on" : "off",
                    trend ? "open" : "closed", phase.polls, phase.cpuMs, phase.PerPoll());
        return phase;
    };
    // Each combination twice, interleaved, so that a change in the machine's load shows.
    CpuPhase off;
    CpuPhase recordOnly;
    CpuPhase trendOnly;
    CpuPhase both;
    const auto add = [](CpuPhase& total, const CpuPhase& one) {
        total.polls += one.polls;
        total.cpuMs += one.cpuMs;
    };
    for (int round = 0; round < 2; ++round) {
        add(off, run(false, false));
        add(recordOnly, run(true, false));
        add(trendOnly, run(false, true));
        add(both, run(true, true));
    }
    c.cmdStopOnce->click();
    probe.Recording().SetRecording(false);

    const double difference = both.PerPoll() - off.PerPoll();
    qint64 recorded = 0;
    for (const QFileInfo& file : QDir(QDir(folder.path()).filePath("records")).entryInfoList(QDir::Files))
        recorded += file.size();
    std::printf("per poll: both off %.3f ms; recording only %+.3f ms, trend only %+.3f ms, both %+.3f ms above off; "
                "target <= 1 ms: %s\n",
                off.PerPoll(), recordOnly.PerPoll() - off.PerPoll(), trendOnly.PerPoll() - off.PerPoll(), difference,
                difference <= 1.0 ? "met" : "NOT met");
    std::printf("recorded %lld bytes in records/; messages shown %d\n", static_cast<long long>(recorded), boxes.shown);
    return difference <= 1.0 && boxes.shown == 0 ? 0 : 1;
}
