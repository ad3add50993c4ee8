// Scans stations 1..247 at one speed through the console's own serial code
// against the virtual instrument, whose replies take the wire time of that
// speed: instruments at 2 and 9, another device at 7, a silent instrument at
// 5. Prints each scan's time against the floor the line sets, and whether it
// stays within 1.5 times the floor.
//
//   bench_bus_scan [SPEED...]   default: 9600 19200 115200
//
// The floor: a station that does not answer costs the reply wait (the
// request, the turnaround, the longest reply and the gap); one that answers
// costs its two reads on the wire, request and reply, 10 bits a character.

#include "CountArgument.h"
#include "RecordingMessageBoxes.h"
#include "SimProcess.h"
#include "bus/BusScanner.h"
#include "bus/ScanPlan.h"
#include "codec/LineTiming.h"
#include "exchange/ExchangeRecords.h"
#include "exchange/TickDelay.h"
#include "portpanel/PortOperations.h"
#include "shared/Module1.h"
#include "transport/QtSerialComponent.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Scans = 3;
constexpr double Target = 1.5;
const QList<int> Answering = {2, 7, 9};
constexpr int SilentStation = 5;
// Characters on the wire of each read of a station that answers.
constexpr int MeasurementRead = 8 + 37;
constexpr int ParameterRead = 8 + 19;
constexpr int ExceptionRead = 8 + 5;

double NowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double FloorMilliseconds(const ScanPlan& plan, std::int32_t baud)
{
    const int bits = plan.characterBits;
    std::int64_t micros = (plan.StationCount() - static_cast<int>(Answering.size())) * ProbeWaitMicros(plan, baud);
    micros += 2 * CharactersMicros(baud, bits, MeasurementRead) + 2 * CharactersMicros(baud, bits, ParameterRead);
    micros += CharactersMicros(baud, bits, MeasurementRead) + CharactersMicros(baud, bits, ExceptionRead);
    return double(micros) / 1000.0;
}

bool ScanAt(std::int32_t baud)
{
    SimProcess sim;
    QString error;
    if (!sim.Start({"--station", "2,5,9", "--other-device", "7", "--silent-station", QString::number(SilentStation),
                    "--baud", QString::number(baud)},
                   &error)) {
        std::fprintf(stderr, "bench_bus_scan: %s\n", qPrintable(error));
        return false;
    }
    QTemporaryDir folder;
    WritePortsSet(folder.path(), 9, sim.DevicePath());
    QtSerialComponent port(folder.path());
    PortSettings inForce;
    inForce.PortNumber = 9;
    inForce.BaudRate = 9600;
    RecordingMessageBoxes boxes;
    if (!ConfigurePort(port, inForce).ok() || !ReopenPort(port, boxes, 8)) {
        std::fprintf(stderr, "bench_bus_scan: cannot open %s\n", qPrintable(sim.DevicePath()));
        return false;
    }
    const MonotonicTickCounter ticks;
    ExchangeRecords records;
    BusScanner scanner(port, records, [&ticks](std::int32_t ms) { return TickDelay(ms, ticks); });
    ScanPlan plan = DefaultScanPlan();
    plan.speeds = {baud};
    const double floor = FloorMilliseconds(plan, baud);

    std::vector<double> times;
    bool allFound = true;
    for (int scan = 0; scan < Scans; ++scan) {
        const double start = NowMilliseconds();
        const ScanResult result = scanner.Run(plan);
        times.push_back(NowMilliseconds() - start);
        allFound = allFound && result.finds.size() == Answering.size();
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%6d bit/s  247 stations  floor %8.1f ms  scans %8.1f / %8.1f / %8.1f ms (best / median / "
                "worst)  median %.2fx floor  %s  found %s\n",
                baud, floor, times.front(), median, times.back(), median / floor,
                median <= Target * floor ? "within 1.5x" : "OVER 1.5x", allFound ? "2, 7, 9" : "NOT ALL");
    std::printf("              the floor's reply wait %.1f ms a silent station (turnaround %.0f ms of it)\n",
                double(ProbeWaitMicros(plan, baud)) / 1000.0, double(plan.turnaroundMicros) / 1000.0);
    return allFound;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<std::int32_t> speeds;
    for (int i = 1; i < argc; ++i) {
        long speed = 0;
        if (!ParseCount(argv[i], 4000000, speed) || !ScanSpeeds.contains(std::int32_t(speed))) {
            std::fprintf(stderr, "bench_bus_scan: %s is not a speed the scan offers\n", argv[i]);
            return 2;
        }
        speeds.append(std::int32_t(speed));
    }
    if (speeds.isEmpty())
        speeds = {9600, 19200, 115200};
    std::printf("bench_bus_scan: a scan of stations 1..247 at one speed, %d scans a speed\n", Scans);
    bool ok = true;
    for (const std::int32_t speed : speeds)
        ok = ScanAt(speed) && ok;
    return ok ? 0 : 1;
}
