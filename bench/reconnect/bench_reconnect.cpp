// The device of the open port vanishes in the middle of cyclic polling (every
// 100 ms) and comes back on the same link path. Prints the CPU the console
// spends while the device is gone and how long after its return the next
// request reaches it. Usage: bench_reconnect [seconds gone, default 10]

#include "SimProcess.h"
#include "frmMainProbe.h"
#include "shared/MessageBoxes.h"
#include "shared/Module1.h"
#include "ui/Fonts.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr double TargetCpuPercent = 1.0;
constexpr double TargetReconnectMs = 2000;

class PrintedMessageBoxes : public MessageBoxes {
public:
    int shown = 0;
    void Show(const QString& prompt, const QString& title, MessageIcon) override
    {
        ++shown;
        std::printf("message: %s: %s\n", qPrintable(title), qPrintable(prompt));
    }
};

double CpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

long Requests(const SimProcess& sim)
{
    long count = 0;
    for (const SimEvent& event : sim.Events())
        count += event.kind == SimEvent::Kind::Rx;
    return count;
}

// Runs the event loop for ms, or until done says so (asked every 20 ms). A
// loop of processEvents would itself burn the core being measured.
void Spin(int ms, const std::function<bool()>& done = {})
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(ms);
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(20);
    }
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    long seconds = 10;
    if (argc == 2) {
        char* end = nullptr;
        seconds = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || seconds < 1 || seconds > 3600) {
            std::fprintf(stderr, "usage: bench_reconnect [seconds gone, 1..3600]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    auto sim = std::make_unique<SimProcess>();
    QString error;
    if (!sim->Start({}, &error)) {
        std::fprintf(stderr, "bench_reconnect: %s\n", qPrintable(error));
        return 1;
    }
    const QString link = sim->DevicePath();
    QTemporaryDir folder;
    WritePortsSet(folder.path(), 9, link);
    if (!WriteFile(folder.filePath("comm.set"), "9,9600\r\n") ||
        !WriteFile(folder.filePath("ModSet.set"), "1,2,16,0\r\n")) {
        std::fprintf(stderr, "bench_reconnect: cannot write the settings\n");
        return 1;
    }
    Module1 module;
    PrintedMessageBoxes boxes;
    frmMain window(module.Port, boxes, folder.path());
    if (const std::optional<QString> stopped = window.Load()) {
        std::fprintf(stderr, "bench_reconnect: start-up stopped: %s\n", qPrintable(*stopped));
        return 1;
    }
    window.show();
    const frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    c.txtTimerSet[0]->setText(QStringLiteral("100"));
    c.cmdOneM->click();
    Spin(1000);
    const long before = Requests(*sim);

    // SIGKILL leaves the link behind, as a pulled adapter leaves a stale name;
    // the link is then removed as udev removes it.
    sim->Kill();
    QFile::remove(link);
    Spin(3000, [&] { return !probe.Port().PortOpen(); });
    if (probe.Port().PortOpen()) {
        std::fprintf(stderr, "bench_reconnect: the port still reads open after the device went\n");
        return 1;
    }
    const double cpuStart = CpuMilliseconds();
    QElapsedTimer gone;
    gone.start();
    Spin(int(seconds) * 1000);
    const double cpuGone = CpuMilliseconds() - cpuStart;
    const double goneMs = double(gone.elapsed());
    const double percent = 100.0 * cpuGone / goneMs;

    SimProcess back;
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
