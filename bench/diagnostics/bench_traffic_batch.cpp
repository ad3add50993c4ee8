// One batch of the open traffic log, apart from the poll: the ring full of
// polls and their replies, the log open and scrolled to its end, then batches
// of the frames of the polls one batch interval of cyclic polling brings (a
// poll every 300 ms at a 100 ms interval), each taken and painted. Prints resident memory before and after the log
// opened and CPU per batch. Run it on a real X server:
//   xvfb-run -a -s "-screen 0 1400x900x24" env QT_QPA_PLATFORM=xcb bench_traffic_batch [batches]
// Under callgrind, OneBatch alone holds the instructions of a batch:
//   valgrind --tool=callgrind --toggle-collect='*OneBatch*' bench_traffic_batch 50

#include "CountArgument.h"
#include "CpuTime.h"
#include "PrintedMessageBoxes.h"
#include "ResidentMemory.h"
#include "Spin.h"
#include "WireBytes.h"
#include "codec/Crc16.h"
#include "diagnostics/LineMonitor.h"
#include "exchange/ExchangeGate.h"
#include "ui/Fonts.h"
#include "ui/traffic/TrafficLogWindow.h"

#include <QApplication>
#include <QTableView>
#include <QtTest>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int PollMs = 300;
constexpr int PollsABatch = TrafficLogWindow::BatchMs / PollMs;
constexpr long DefaultBatches = 200;

const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
const QByteArray reply = Hex("02 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00"
                             " 00 00 00 00 D2 09 E2 09 60 01 54");

// A poll every PollMs, a request and a reply: every row has a time of its own.
ExchangeRecord Told(const QByteArray& answer)
{
    static std::int64_t now = 1'798'000'000'000;
    ExchangeRecord record =
        BuildRecord(ExchangeKind::MeasurementPoll, poll, answer, {}, {}, {{}, 0, 1000, 40'000, 47'300});
    record.ended = QDateTime::fromMSecsSinceEpoch(now += PollMs);
    record.endedMicros = 50'000;
    return record;
}

// Every reply with readings of its own, as the instrument's change: every
// reply row brings its bytes to lay out.
void Polls(LineMonitor& monitor, int count)
{
    static std::uint16_t reading = 0;
    for (int i = 0; i < count; ++i) {
        QByteArray changed = reply;
        changed[3] = static_cast<char>(++reading >> 8);
        changed[4] = static_cast<char>(reading & 0xFF);
        const std::uint16_t crc = Crc16Value(changed, static_cast<std::int16_t>(changed.size() - 3));
        changed[changed.size() - 2] = static_cast<char>(crc & 0xFF);
        changed[changed.size() - 1] = static_cast<char>(crc >> 8);
        monitor.Record(Told(changed));
    }
}

// Kept out of line so that a profiler can count it alone.
[[gnu::noinline]] void OneBatch(LineMonitor& monitor, TrafficLogWindow& log)
{
    Polls(monitor, PollsABatch);
    log.Refresh();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    long batches = DefaultBatches;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 1000000, batches))) {
        std::fprintf(stderr, "usage: bench_traffic_batch [batches, 1..1000000]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    LineMonitor monitor;
    PrintedMessageBoxes boxes;
    ExchangeGate gate;
    Polls(monitor, static_cast<int>(monitor.Traffic().Capacity() / 2));
    const long closedKb = ResidentKb();
    auto* log = new TrafficLogWindow(monitor, boxes, gate);
    log->move(20, 20);
    log->show();
    if (!QTest::qWaitForWindowExposed(log))
        return 1;
    Spin(500);
    const long openKb = ResidentKb();
    std::printf("bench_traffic_batch on %s: ring %zu frames, log %d rows; VmRSS %ld kB closed, %ld kB open "
                "(%+ld kB)\n",
                qPrintable(QGuiApplication::platformName()), monitor.Traffic().Size(), log->Model().rowCount(),
                closedKb, openKb, openKb - closedKb);

    const double start = ProcessCpuMilliseconds();
    for (long b = 0; b < batches; ++b)
        OneBatch(monitor, *log);
    const double perBatch = (ProcessCpuMilliseconds() - start) / static_cast<double>(batches);
    std::printf("%ld batches of %d polls: %.3f ms CPU a batch, %.3f ms a poll at %d ms a batch; "
                "%d rows, VmRSS %ld kB\n",
                batches, PollsABatch, perBatch, perBatch / PollsABatch, TrafficLogWindow::BatchMs,
                log->Model().rowCount(), ResidentKb());
    delete log;
    return boxes.shown == 0 ? 0 : 1;
}
