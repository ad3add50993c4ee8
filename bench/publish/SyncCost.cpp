/*
 * Appends one fixed reading over and over to a new outbox under each sync policy in turn, and
 * prints what a reading cost. Measure times its loop by two clocks: the thread's CPU clock gives
 * the work, the wall clock gives the rate with waits for the disk included. Group commits are
 * driven from that loop by elapsed time.
 */
#include "SyncCost.h"

#include "telemetry/Outbox.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Counts the calling thread alone; time it sleeps waiting for the disk does not add to it.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Cost {
    double cpuMsPerReading = 0;
    double readingsPerSecond = 0;
};

// Appends for about two seconds, as the publisher's thread would: a group
// commit whenever its stretch has passed.
Cost Measure(const QString& folder, OutboxSync sync)
{
    // Made under folder so that its disk is the one measured; declared before the outbox, so it is
    // removed after the outbox is destroyed.
    QTemporaryDir dir(QDir(folder).filePath(QStringLiteral("sync-XXXXXX")));
    Outbox outbox(dir.path(), Outbox::Limits{}, sync);
    outbox.Open();
    // A reading's payload as the JSON format makes it.
    const QByteArray payload = QByteArrayLiteral(
        "{\"epoch\":1767000000,\"seq\":123456,\"time\":\"2027-01-02T09:30:05.120+08:00\",\"station\":3,"
        "\"ch\":[12.34,0.05,0,0],\"raw\":[1234,5,65535,0],\"verdict\":\"ok\",\"response_ms\":12.345}");
    QElapsedTimer wall;
    QElapsedTimer stretch;
    wall.start();
    stretch.start();
    const double cpuFrom = ThreadCpuMs();
    long readings = 0;
    while (wall.elapsed() < 2000) {
        OutboxEntry entry;
        entry.createdMs = wall.elapsed();
        entry.topic = QStringLiteral("vx2810/bench/3/reading");
        entry.payload = payload;
        outbox.Append(entry);
        ++readings;
        // Tested only after an append: at 20 ms, at most about 100 flushes fit in the two seconds.
        if (sync.kind == OutboxSync::Kind::Group && stretch.elapsed() >= sync.everyMs) {
            outbox.Flush();
            stretch.restart();
        }
    }
    // Comes before both clocks are read, so the last unfinished stretch is paid for too.
    outbox.Flush();
    const double cpu = ThreadCpuMs() - cpuFrom;
    return {cpu / double(readings), double(readings) * 1000.0 / double(wall.elapsed())};
}

} // namespace

void PrintSyncCosts(const QString& folder)
{
    const struct {
        const char* name;
        OutboxSync sync;
    } policies[] = {
        {"every", {OutboxSync::Kind::Every, 0}},
        {"20 ms", {OutboxSync::Kind::Group, 20}},
        {"200 ms (default)", {OutboxSync::Kind::Group, 200}},
        {"1000 ms", {OutboxSync::Kind::Group, 1000}},
        {"never", {OutboxSync::Kind::Never, 0}},
    };
    std::printf("outbox sync= policies on %s\n", qPrintable(folder));
    for (const auto& p : policies) {
        const Cost cost = Measure(folder, p.sync);
        std::printf("  sync %-17s CPU %.4f ms a reading, %9.0f readings/s\n", p.name, cost.cpuMsPerReading,
                    cost.readingsPerSecond);
    }
    std::fflush(stdout);
}
