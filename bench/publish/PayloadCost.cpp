/*
 * Measures the CPU time and size of one reading's payload as JSON, Influx and Sparkplug, and
 * prints all three on one line. Measure calls a maker once per reading and averages over the run,
 * with the maker returning the bytes it made. Building the reading is inside the timed loop, so
 * its cost is in all three figures alike.
 */
#include "PayloadCost.h"

#include "telemetry/Payloads.h"
#include "telemetry/sparkplug/EdgeNode.h"

#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

constexpr int ReadingCount = 200000;

// Counts the calling thread only, so work a maker handed to another thread would be missed.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

ExchangeRecord Reading(int i)
{
    ExchangeRecord r;
    r.kind = ExchangeKind::MeasurementPoll;
    r.station = 2;
    // The first register runs from 1234 to 1333 and repeats, so neighbouring readings differ.
    r.registers = {std::uint16_t(1234 + i % 100), 2370, 3456, 4542};
    r.verdict.kind = VerdictKind::Good;
    r.responseMicros = 4200 + i % 50;
    r.ended = QDateTime::currentDateTime();
    return r;
}

struct Cost {
    double usPerReading = 0;
    double bytesPerReading = 0;
};

template <typename Make>
Cost Measure(Make make)
{
    qint64 bytes = 0;
    const double start = ThreadCpuMs();
    for (int i = 0; i < ReadingCount; ++i)
        bytes += make(i);
    // Milliseconds to microseconds per reading: 400 ms over 200,000 readings is 2 us.
    return {(ThreadCpuMs() - start) * 1000.0 / ReadingCount, double(bytes) / ReadingCount};
}

} // namespace

void PrintPayloadCost()
{
    MqttConfig json;
    json.bench = QStringLiteral("B1");
    json.prefix = QStringLiteral("vx2810/B1");
    MqttConfig influx = json;
    influx.format = PayloadFormat::Influx;
    // The inner lambda keeps a reference to config, so json and influx must outlive the measuring.
    const auto text = [](const MqttConfig& config) {
        return [&config](int i) { return ReadingPayload(config, {1, std::uint64_t(i)}, Reading(i))->size(); };
    };
    const Cost j = Measure(text(json));
    const Cost x = Measure(text(influx));

    QTemporaryDir dir;
    EdgeNode node({QStringLiteral("Plant1"), QStringLiteral("B1"), {}}, dir.filePath(QStringLiteral("bdseq")));
    // Connection set-up and a first reading come before the clock starts, leaving them out of the
    // Sparkplug figure.
    node.NewConnection();
    node.Take(Reading(0));
    node.Connected(0, 0);
    const Cost s = Measure([&node](int i) {
        qsizetype bytes = 0;
        // One reading may yield several messages; their sizes are added up.
        for (const SparkplugMessage& m : node.Take(Reading(i)))
            bytes += node.Outgoing(m.topic, m.payload, std::uint64_t(i))->size();
        return bytes;
    });
    std::printf("payload a reading (making it, %d readings): json %.2f us %.0f bytes, influx %.2f us %.0f bytes, "
                "sparkplug %.2f us %.0f bytes (%.1fx json's CPU)\n",
                ReadingCount, j.usPerReading, j.bytesPerReading, x.usPerReading, x.bytesPerReading, s.usPerReading,
                s.bytesPerReading, j.usPerReading > 0 ? s.usPerReading / j.usPerReading : 0.0);
}
