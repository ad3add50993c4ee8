// Soak run: the main window polls the virtual instrument every 100 ms for a
// given number of seconds (default an hour) and prints resident memory, polls
// done and CPU per poll as it goes. Usage: bench_soak [seconds]

#include "CpuTime.h"
#include "SimProcess.h"
#include "TestFiles.h"
#include "frmMainProbe.h"
#include "shared/MessageBoxes.h"
#include "shared/Module1.h"
#include "ui/Fonts.h"
#include "ui/FrameCacheStyle.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr long DefaultSeconds = 3600;
constexpr long TargetGrowthKb = 1024; // over an hour

// A message during a soak is a finding: it is printed, never waited on.
class PrintedMessageBoxes : public MessageBoxes {
public:
    int shown = 0;

    void Show(const QString& prompt, const QString& title, MessageIcon) override
    {
        ++shown;
        std::printf("message: %s: %s\n", qPrintable(title), qPrintable(prompt));
    }
};

long ResidentKb()
{
    // A /proc file has no size; it is read to its end in one go.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

bool ParseSeconds(int argc, char** argv, long& seconds)
{
    seconds = DefaultSeconds;
    if (argc == 1)
        return true;
    if (argc > 2)
        return false;
    char* end = nullptr;
    seconds = std::strtol(argv[1], &end, 10);
    return *argv[1] != '\0' && *end == '\0' && seconds > 0 && seconds <= 7 * 24 * 3600;
}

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
    long seconds = 0;
    if (!ParseSeconds(argc, argv, seconds)) {
        std::fprintf(stderr, "usage: bench_soak [seconds]   (1..604800, default %ld)\n", DefaultSeconds);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the log is read while the run goes on
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    QApplication::setStyle(new FrameCacheStyle); // as the console draws

    SimProcess sim;
    QString error;
    if (!sim.Start({}, &error)) {
        std::fprintf(stderr, "bench_soak: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir folder;
    WritePortsSet(folder.path(), 9, sim.DevicePath());
    if (!WriteFile(folder.filePath("comm.set"), "9,9600\r\n") ||
        !WriteFile(folder.filePath("ModSet.set"), "1,2,16,0\r\n")) {
        std::fprintf(stderr, "bench_soak: cannot write the settings into %s\n", qPrintable(folder.path()));
        return 1;
    }
    Module1 module;
    PrintedMessageBoxes boxes;
    frmMain window(module.Port, boxes, folder.path());
    if (const std::optional<QString> stopped = window.Load()) {
        std::fprintf(stderr, "bench_soak: start-up stopped: %s\n", qPrintable(*stopped));
        return 1;
    }
    window.show();
    MainWindowControls& c = frmMainProbe(window).Controls();

    long polls = 0; // requests the window sent, counted as each goes out
    QObject::connect(c.txtCommand, &QLineEdit::textChanged, [&polls](const QString& text) {
        if (!text.isEmpty())
            ++polls;
    });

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
