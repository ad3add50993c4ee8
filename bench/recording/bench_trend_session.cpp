// A session as the operator has it: the main window polls the drifting virtual
// instrument every 100 ms with recording on and the trend open (span 10 min)
// for the given seconds, then saves the trend window as a PNG and prints what
// the session cost and kept. Usage: bench_trend_session [seconds, default 180] [png].
// Run on a real X server; `import -window root` can take the whole screen besides:
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb bench/recording/bench_trend_session

#include "BenchConsole.h"
#include "CountArgument.h"
#include "CpuTime.h"
#include "frmMainProbe.h"
#include "ui/Fonts.h"
#include "ui/frmMain.h"
#include "ui/trend/TrendWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QLineSeries>
#include <QTimer>

#include <cstdio>

namespace {

} // namespace

int main(int argc, char** argv)
{
    long seconds = 180;
    if (argc > 3 || (argc > 1 && !ParseCount(argv[1], 24 * 3600, seconds))) {
        std::fprintf(stderr, "usage: bench_trend_session [seconds 1..86400] [png]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    const QString png = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("trend.png");

    BenchConsole console;
    if (!console.Start("bench_trend_session"))
        return 1;
    PrintedMessageBoxes& boxes = console.Boxes();
    frmMain& window = console.Window();
    window.show();
    frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    RecordingControls& recording = probe.Recording();
    window.findChild<QPushButton*>(QStringLiteral("cmdRecord"))->click();
    window.findChild<QPushButton*>(QStringLiteral("cmdTrend"))->click();
    TrendWindow* trend = recording.Trend();
    trend->move(window.x() + 40, window.y() + 60);
    c.txtTimerSet[0]->setText(QStringLiteral("100"));
    c.cmdOneM->click();
    const double startCpu = ProcessCpuMilliseconds();

    int exitCode = 0;
    QTimer::singleShot(std::chrono::seconds(seconds), [&] {
        c.cmdStopOnce->click();
        const double cpu = ProcessCpuMilliseconds() - startCpu;
        const std::size_t polls = recording.Store().Size();
        std::printf("bench_trend_session: %ld s, %zu polls kept in the trend, CPU %.0f ms, %.3f ms a poll\n", seconds,
                    polls, cpu, polls ? cpu / double(polls) : 0.0);
        std::printf("drawn: %lld points a channel, span 10 min; recorded into %s; messages shown %d\n",
                    static_cast<long long>(trend->Series(0)->count()), qPrintable(recording.Records().CurrentFile()),
                    boxes.shown);
        if (!trend->SavePicture(png))
            exitCode = 1;
        std::printf("trend saved as %s\n", qPrintable(QDir(png).absolutePath()));
        QTimer::singleShot(300, &app, &QApplication::quit);
    });
    app.exec();
    return exitCode;
}
