// Opening a readings file of 100 MB (about a million polls) in the trend:
// the time from "打开…" to its window drawn, the longest the event loop was
// held meanwhile, the progress shown, and how far the console's memory rose.
// Targets: at most 3 s, the window responsive, at most 100 MB more. Run on a
// real X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb bench/trendfile/bench_open_recording [MB]

#include "CountArgument.h"
#include "RecordingMessageBoxes.h"
#include "ResidentMemory.h"
#include "exchange/ExchangeGate.h"
#include "recording/CsvLine.h"
#include "recording/TrendStore.h"
#include "ui/Fonts.h"
#include "ui/trend/TrendWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr double TargetSeconds = 3.0;
constexpr long TargetKb = 100 * 1024;

// Polls a second apart as the recorder writes them, readings that drift, a
// poll without a reply now and then and one setting back of the clock.
std::int64_t WriteRecording(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QByteArray block = CsvHeader();
    QDateTime time(QDate(2026, 12, 1), QTime(0, 0), Qt::OffsetFromUTC, 8 * 3600);
    std::int64_t lines = 0;
    for (qint64 written = 0; written < bytes; ++lines) {
        PollSample sample;
        sample.time = time;
        sample.station = 2;
        sample.verdict = QStringLiteral("正常");
        sample.responseMs = 38.2;
        if (lines % 997 != 0) {
            for (std::size_t k = 0; k < sample.registers.size(); ++k)
                sample.registers[k] = static_cast<std::uint16_t>(
                    1234.0 * double(k + 1) + 300.0 * std::sin(double(lines) / 600.0 + double(k)));
            sample.raw = sample.registers;
        }
        const QByteArray line = CsvLine(sample);
        block += line;
        written += line.size();
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
        time = time.addMSecs(lines == 500'000 ? -3'600'000 : 1000);
    }
    file.write(block);
    return lines;
}


void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    long megabytes = 100;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 4096, megabytes))) {
        std::fprintf(stderr, "usage: %s [megabytes, 1..4096]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    std::printf("bench_open_recording on the %s platform\n", qPrintable(QGuiApplication::platformName()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readings-20261201-000000.csv"));
    const std::int64_t lines = WriteRecording(path, megabytes * 1024 * 1024);
    if (lines < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 2;
    }
    std::printf("file: %.1f MB, %lld polls\n", double(QFile(path).size()) / (1024.0 * 1024.0),
                static_cast<long long>(lines));

    TrendStore store;
    RecordingMessageBoxes boxes;
    ExchangeGate gate;
    QWidget owner;
    TrendWindow live(store, boxes, gate, &owner);
    live.resize(1200, 700);
    live.show();
    Settle(500);
    malloc_trim(0);
    const long before = ResidentKb();
    const long peakBefore = PeakKb();

    // The event loop's heartbeat: the longest gap between two ticks is how
    // long the window was held.
    QElapsedTimer beat;
    double longestGapMs = 0;
    int progressShown = 0;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, double(beat.nsecsElapsed()) / 1e6);
        beat.start();
    });
    auto* bar = live.findChild<QProgressBar*>(QStringLiteral("barLoading"));
    QObject::connect(bar, &QProgressBar::valueChanged, [&progressShown] { ++progressShown; });

    TrendWindow* opened = nullptr;
    QObject::connect(&live, &TrendWindow::recordingOpened, [&opened](TrendWindow* w) { opened = w; });
    QElapsedTimer clock;
    clock.start();
    beat.start();
    heartbeat.start();
    live.OpenRecording(path);
    while (!opened && boxes.shown.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double loadedS = double(clock.nsecsElapsed()) / 1e9;
    if (!opened) {
        std::printf("not opened: %s\n", qPrintable(boxes.shown.first().prompt));
        return 1;
    }
    while (!opened->windowHandle() || !opened->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    opened->repaint();
    const double shownS = double(clock.nsecsElapsed()) / 1e9;
    heartbeat.stop();
    const long grownKb = ResidentKb() - before;
    const long peakKb = PeakKb() - std::max(before, peakBefore);

    const bool fast = shownS <= TargetSeconds;
    const bool small = grownKb <= TargetKb && peakKb <= TargetKb;
    std::printf("read and stored: %.2f s; window drawn: %.2f s, target %.1f s: %s\n", loadedS, shownS,
                TargetSeconds, fast ? "met" : "NOT met");
    std::printf("event loop held at most %.1f ms; progress shown %d times\n", longestGapMs, progressShown);
    std::printf("memory: VmRSS %+ld kB with the file shown, peak %+ld kB, target %ld kB: %s\n", grownKb,
                std::max(0L, peakKb), TargetKb, small ? "met" : "NOT met");
    std::printf("lines drawn for channel 1: %lld pieces, note: %s\n",
                static_cast<long long>(opened->Lines(0).size()),
                opened->NoteText().isEmpty() ? "none" : qPrintable(opened->NoteText()));
    return fast && small ? 0 : 1;
}
