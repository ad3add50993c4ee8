// Runs measurement exchanges through the console's own serial code against the
// virtual instrument and prints wall and CPU time per exchange, how far
// TickDelay(100) overshoots, and what a channel write takes with and without
// the read-back after it.

#include "CpuTime.h"
#include "RecordingExchangeView.h"
#include "RecordingMessageBoxes.h"
#include "SimProcess.h"
#include "exchange/Exchange.h"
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

constexpr int Exchanges = 50;
constexpr int Waits = 100;
constexpr int Writes = 10;
// The poll request below asks for 0x0010 = 16 registers, so a whole reply is 1 address, 1
// function, 1 byte-count, 32 data and 2 CRC bytes: 37. Change the two together.
constexpr int PollReplyLength = 37;

double NowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nearest rank on a sorted copy, so the caller's order stays as it was. For 100 values, 0.99 gives
// 0.99 * 99 + 0.5 = 98.51, index 98, the second largest. The list must not be empty: size() - 1
// would wrap round and the index would point at nothing.
double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    SimProcess sim;
    QString error;
    if (!sim.Start({}, &error)) {
        std::fprintf(stderr, "bench_exchange: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir folder;
    // The 9 written here has to match inForce.PortNumber below, which is how the port under test
    // is tied to the instrument's device path.
    WritePortsSet(folder.path(), 9, sim.DevicePath());
    QtSerialComponent port(folder.path());
    PortSettings inForce;
    inForce.PortNumber = 9;
    inForce.BaudRate = 9600;
    RecordingMessageBoxes boxes;
    if (!ConfigurePort(port, inForce).ok() || !ReopenPort(port, boxes, 8)) {
        std::fprintf(stderr, "bench_exchange: cannot open %s\n", qPrintable(sim.DevicePath()));
        return 1;
    }

    const MonotonicTickCounter ticks;
    // Holds ticks by reference, so ticks must outlive each exchange that is given this delay.
    const Delay delay = [&ticks](std::int32_t ms) { return TickDelay(ms, ticks); };
    ExchangeRecords records;
    const QByteArray request = QByteArray::fromHex("020300000010"
                                                   "4435");
    const ExchangeProfile& profile = ProfileFor(ExchangeKind::MeasurementPoll);
    RecordingExchangeView view;
    // Runs before either clock is read, so one-time costs of a first exchange stay out of the
    // averages.
    RunExchange(profile, request, PollReplyLength, port, view, delay, records); // warm-up

    int complete = 0;
    const double cpuStart = ProcessCpuMilliseconds();
    const double wallStart = NowMilliseconds();
    for (int i = 0; i < Exchanges; ++i) {
        // A fresh view for each exchange keeps one poll's recordings from piling onto the next;
        // making it is part of the measured time.
        RecordingExchangeView pollView;
        const ExchangeOutcome outcome = RunExchange(profile, request, PollReplyLength, port, pollView, delay, records);
        // Only the length is checked, not the content. A short reply still counts in the averages,
        // so read them together with the printed number of complete ones.
        complete += outcome.reply.size() == PollReplyLength ? 1 : 0;
    }
    const double wall = (NowMilliseconds() - wallStart) / Exchanges;
    const double cpu = (ProcessCpuMilliseconds() - cpuStart) / Exchanges;

    std::vector<double> overshoot;
    const double waitCpuStart = ProcessCpuMilliseconds();
    for (int i = 0; i < Waits; ++i) {
        const double start = NowMilliseconds();
        TickDelay(100, ticks);
        // The time beyond the 100 ms asked for: a wait of 102.5 ms gives 2.5, and one that
        // returned early would give a negative value.
        overshoot.push_back(NowMilliseconds() - start - 100.0);
    }
    const double waitCpu = (ProcessCpuMilliseconds() - waitCpuStart) / Waits;

    std::printf("measurement exchanges:     %d (%d with the whole %d-byte reply)\n", Exchanges, complete,
                PollReplyLength);
    // The expected and target figures are printed for the reader only; missing them doesn't change
    // the exit code.
    std::printf("wall ms per exchange:      %.1f (about 200 expected)\n", wall);
    std::printf("CPU ms per exchange:       %.3f (target <= 2)\n", cpu);
    std::printf(
        "TickDelay(100) overshoot:  p50 %.3f ms, p99 %.3f ms, max %.3f ms over %d waits (target p99 <= 3)\n",
        Percentile(overshoot, 0.50), Percentile(overshoot, 0.99),
        *std::max_element(overshoot.begin(), overshoot.end()), Waits);
    std::printf("CPU ms per TickDelay(100): %.3f\n", waitCpu);

    // A channel write of channel 0's defaults, then the read of the same registers.
    const QByteArray write = QByteArray::fromHex("021000310007"
                                                 "0E"
                                                 "2710006407D013880000006400"
                                                 "04BF3B");
    // Reads the 7 registers from 0x0031 that the write sets. That makes the reply 5 + 14 = 19
    // bytes, while a write is answered with 8: address, function, start, count and CRC.
    const QByteArray readBack = QByteArray::fromHex("02030031000755F4");
    std::vector<double> writeMs;
    std::vector<double> checkedMs;
    for (int i = 0; i < Writes; ++i) {
        RecordingExchangeView writeView;
        const double start = NowMilliseconds();
        RunExchange(ProfileFor(ExchangeKind::ParameterWrite), write, 8, port, writeView, delay, records);
        writeMs.push_back(NowMilliseconds() - start);
        RunExchange(ProfileFor(ExchangeKind::ParameterReadBack), readBack, 19, port, writeView, delay, records);
        // Measured from the same start as the write alone, so it holds both exchanges: a 60 ms
        // write and a 50 ms read-back give 60 and 110.
        checkedMs.push_back(NowMilliseconds() - start);
    }
    std::printf("channel write, wall ms:    p50 %.1f alone, p50 %.1f with its read-back, over %d writes\n",
                Percentile(writeMs, 0.50), Percentile(checkedMs, 0.50), Writes);
    return 0;
}
