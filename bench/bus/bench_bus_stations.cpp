// Polls stations of the virtual instrument back to back through the console's
// own round (StationPoll over QtSerialComponent on the pseudo-terminal, the
// instrument adding each frame's wire time) and prints, at 9600 and at
// 115200 bit/s, the polls a second reached beside the line's floor (the
// request, the reply and the 3.5-character gap on the wire, 8N1), and then
// the same with a fourth station listed that never answers: what each live
// station keeps of its rate while the dead one is retried every 10 s.
//
//   bench_bus_stations [seconds a phase, default 12]

#include "CountArgument.h"
#include "RecordingMessageBoxes.h"
#include "SimProcess.h"
#include "bus/BusFigures.h"
#include "bus/LineFloor.h"
#include "bus/StationPoll.h"
#include "codec/Frames.h"
#include "exchange/ExchangeRecords.h"
#include "portpanel/PortOperations.h"
#include "shared/Module1.h"
#include "shared/MonotonicClock.h"
#include "transport/QtSerialComponent.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// Sets the reply's length, and with it the floor: both the polls in Run and ReadReplyLength in
// main take it, so the two stay comparable.
constexpr std::uint8_t RegisterCount = 4;
// Silent must stay out of this list, since main appends it for the second phase. The instrument's
// --station and --silent-station arguments repeat these addresses as text and have to change with
// them.
const QList<std::uint8_t> Live = {2, 5, 9};
constexpr std::uint8_t Silent = 7;

// What one call of Run gathers, times in microseconds except seconds. Nothing resets it, so each
// run needs a fresh one.
struct Phase {
    double seconds = 0;
    std::map<std::uint8_t, int> good; // good replies a station
    int polls = 0;
    BusFigures figures;
    std::optional<std::int64_t> lastByte; // of the poll before
    // Means something only once gaps is above 0; the same goes for gapSum, which is divided by
    // gaps for the average.
    std::int64_t minGap = 0;              // from a reply's last byte to the next request written
    double gapSum = 0;
    int gaps = 0;
};

// Rounds back to back for seconds over stations; no main window station.
bool Run(QtSerialComponent& port, const QList<std::uint8_t>& stations, long seconds, Phase& phase)
{
    // Declared before the poll that uses it, so it is destroyed after it. It is also the
    // connection's context, which ends the connection before the captured line and phase can go
    // stale.
    ExchangeRecords records;
    const LineSettings line = ParseLineSettings(port.Settings()).value_or(LineSettings{});
    QObject::connect(&records, &ExchangeRecords::Ended, &records, [&phase, &line](const ExchangeRecord& record) {
        ++phase.polls;
        // A gap needs both ends: the first poll has no predecessor, and a poll that left no last
        // byte gives the next one nothing to measure from. A last byte at 47,300 and a request
        // written at 51,300 make a gap of 4,000.
        if (phase.lastByte && record.timing.written) {
            const std::int64_t gap = *record.timing.written - *phase.lastByte;
            // The first gap replaces the initial 0, which would otherwise remain the minimum.
            phase.minGap = phase.gaps == 0 ? gap : std::min(phase.minGap, gap);
            phase.gapSum += static_cast<double>(gap);
            ++phase.gaps;
        }
        // Assigned even when empty, so that a gap never reaches back over an unanswered poll.
        phase.lastByte = record.timing.lastByte;
        if (record.verdict.kind == VerdictKind::Good)
            ++phase.good[record.station];
        phase.figures.Take(record, line);
    });
    StationPoll poll(port, records);
    QList<StationEntry> entries;
    for (const std::uint8_t station : stations)
        entries.append({station, QString(), 0});
    poll.SetStations(entries);
    const PollSettings main{0, 3, 1, RegisterCount}; // 0: no station is the main window's
    const std::int64_t start = MonotonicMicros();
    const std::int64_t end = start + seconds * 1'000'000;
    // The clock is read only between rounds, so the last round may run past the end.
    while (MonotonicMicros() < end) {
        if (!poll.Round(main))
            return false;
    }
    // The time really taken, overrun included, because the rates divide by it. It stays 0 when a
    // round fails, and main then gives up before computing any rate.
    phase.seconds = static_cast<double>(MonotonicMicros() - start) / 1e6;
    return true;
}

// Port number 9 has to match the one main writes with WritePortsSet, which ties it to the
// instrument's device path. The port is reopened only if the configuration succeeded.
bool OpenAt(QtSerialComponent& port, std::int32_t baud)
{
    PortSettings inForce;
    inForce.PortNumber = 9;
    inForce.BaudRate = baud;
    RecordingMessageBoxes boxes;
    return ConfigurePort(port, inForce).ok() && ReopenPort(port, boxes, 8);
}

// Good replies a second: 60 in 12 s give 5.0. A station that never gave one has no entry in the
// map and counts as 0.
double Rate(const Phase& phase, std::uint8_t station)
{
    const auto good = phase.good.find(station);
    return good == phase.good.end() ? 0.0 : good->second / phase.seconds;
}

} // namespace

// A run that cannot be carried out ends the program at once with 1, while a missed target is only
// counted, so the remaining figures are still printed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long seconds = 12;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 3600, seconds))) {
        std::fprintf(stderr, "usage: bench_bus_stations [seconds a phase, 1..3600]\n");
        return 2;
    }

    int failures = 0;
    for (const std::int32_t baud : {9600, 115200}) {
        // A new instrument for each speed, as its wire time is set by a start argument. The port,
        // declared last, is closed before the folder and the instrument go.
        SimProcess sim;
        QString error;
        const QStringList args = {"--station", "2,5,9,7", "--silent-station", "7", "--baud", QString::number(baud),
                                  "--no-drift"};
        if (!sim.Start(args, &error)) {
            std::fprintf(stderr, "bench_bus_stations: %s\n", qPrintable(error));
            return 1;
        }
        QTemporaryDir folder;
        WritePortsSet(folder.path(), 9, sim.DevicePath());
        QtSerialComponent port(folder.path());
        if (!OpenAt(port, baud)) {
            std::fprintf(stderr, "bench_bus_stations: cannot open %s\n", qPrintable(sim.DevicePath()));
            return 1;
        }
        const LineSettings line = ParseLineSettings(port.Settings()).value_or(LineSettings{});
        // 8 is the length of the read request in bytes: at 9600 bit/s and 10 bits a character it
        // takes 8.33 ms.
        const PollFloor floor = FloorOf(line, 8, ReadReplyLength(RegisterCount), 0);

        Phase live;
        Phase dead;
        // The phase without the silent station comes first, as the baseline for the second; if it
        // fails, the second is not run.
        if (!Run(port, Live, seconds, live) || !Run(port, Live + QList<std::uint8_t>{Silent}, seconds, dead)) {
            std::fprintf(stderr, "bench_bus_stations: the port closed or the run was cut short\n");
            return 1;
        }

        // The mean over the live stations, each adding a third of its own figure: 3, 6 and 9 ms
        // give 6 ms.
        double turnaround = 0;
        for (const std::uint8_t station : Live) {
            const BusFigures::Station* figures = live.figures.Of(station);
            if (figures && figures->turnaroundMicros)
                turnaround += static_cast<double>(*figures->turnaroundMicros) / static_cast<double>(Live.size());
        }
        const double floorRate = floor.PollsPerSecond();
        // Counts every ended poll, whatever its verdict, unlike Rate, which counts good replies
        // only.
        const double achieved = live.polls / live.seconds;
        std::printf("%d bit/s %s, %d registers: floor %.2f ms a poll (request %.2f, reply %.2f, gap %.2f) = %.1f polls/s\n",
                    baud, line.parity == QSerialPort::NoParity ? "8N1" : "8E1", RegisterCount,
                    static_cast<double>(floor.TotalMicros()) / 1000.0, static_cast<double>(floor.requestMicros) / 1000.0,
                    static_cast<double>(floor.replyMicros) / 1000.0, static_cast<double>(floor.gapMicros) / 1000.0,
                    floorRate);
        std::printf("  3 live stations: %.1f polls/s = %.2f x floor (target 0.80); measured turnaround %.2f ms\n",
                    achieved, achieved / floorRate, turnaround / 1000.0);
        std::printf("  line quiet before each request: at least %.2f ms, on average %.2f ms (the gap is %.2f)\n",
                    static_cast<double>(live.minGap) / 1000.0, live.gapSum / live.gaps / 1000.0,
                    static_cast<double>(floor.gapMicros) / 1000.0);
        // With a floor of 40 polls a second, 32 are enough. The 0.80 in the printed text is a
        // separate literal and must follow this one.
        if (achieved < 0.8 * floorRate)
            ++failures;
        for (const std::uint8_t station : Live) {
            const double before = Rate(live, station);
            const double after = Rate(dead, station);
            std::printf("  station %d: %.1f good polls/s, with station %d dead %.1f (%+.1f %%, target no worse than -10 %%)\n",
                        station, before, Silent, after, before > 0 ? 100.0 * (after - before) / before : 0.0);
            // Judged station by station, so one that loses its share is not hidden by the others:
            // from 10.0 good polls a second, 9.0 passes and 8.9 fails.
            if (after < 0.9 * before)
                ++failures;
        }
        // Worked out as the polls left after all good ones are taken off, 400 polls with 398 good
        // giving 2. That equals the silent station's share as long as every live poll was good.
        std::printf("  station %d asked %d times in %.1f s\n", Silent, dead.polls - [&dead] {
            int good = 0;
            for (const auto& [station, count] : dead.good)
                good += count;
            return good;
        }(), dead.seconds);
    }
    std::printf("%s\n", failures == 0 ? "all targets met" : "targets missed");
    // 3 tells a missed target apart from a run that could not be made (1) and wrong usage (2).
    return failures == 0 ? 0 : 3;
}
