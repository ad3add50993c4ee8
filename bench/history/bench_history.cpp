// history.db's figures: the time of one row's commit (WAL, synchronous=FULL,
// one transaction a write, as the console writes them), what a row costs the
// caller of HistoryWriter::Add (the window thread), the file's size per 1,000
// writes, the time of --verify-history's check over 100,000 rows, and what
// the window 参数历史 takes to read them all and to read one new row.
//   bench_history [rows timed, default 1000] [rows verified, default 100000]
// Run it on the disk the console's folder will be on: it works in a temporary
// folder under the current one, since /tmp may be memory.

#include "HistoryTestKey.h"
#include "CountArgument.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

WriteEntry Write(int n)
{
    WriteEntry entry;
    entry.time = QDateTime(QDate(2027, 1, 2), QTime(8, 0), QTimeZone(8 * 3600)).addMSecs(n * 250LL);
    entry.operatorName = QStringLiteral("张工");
    entry.port = QStringLiteral("COM3");
    entry.device = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    entry.station = 2;
    entry.channel = 1 + n % 4;
    for (std::size_t k = 0; k < entry.written.size(); ++k) {
        entry.before[k] = static_cast<std::uint16_t>(static_cast<std::size_t>(n) + k);
        entry.written[k] = static_cast<std::uint16_t>(static_cast<std::size_t>(n) + k + 1);
        entry.readBack[k] = entry.written[k];
    }
    entry.verdict = CheckVerdict::Verified;
    return entry;
}

qint64 FolderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * double(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long timed = 1000;
    long verified = 100000;
    if ((argc > 1 && !ParseCount(argv[1], 1000000, timed)) || (argc > 2 && !ParseCount(argv[2], 10000000, verified))) {
        std::fprintf(stderr, "usage: bench_history [rows timed] [rows verified]\n");
        return 2;
    }
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_history-XXXXXX")));
    const QString path = dir.filePath(HistoryFileName);

    // One commit a row, as the writer's thread does for a write at a time.
    HistoryDatabase database;
    if (const auto fault = database.OpenForWriting(path, TestHistorySecret())) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(fault->reason));
        return 1;
    }
    std::vector<double> commitMs;
    QElapsedTimer clock;
    for (int n = 0; n < int(timed); ++n) {
        clock.restart();
        if (database.Append({Write(n)}, {})) {
            std::fprintf(stderr, "a write failed\n");
            return 1;
        }
        commitMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    database.Close(); // the last connection checkpoints the WAL into the file
    const double bytesPerThousand = double(FolderBytes(dir.path())) * 1000.0 / double(timed);
    std::printf("row commit: median %.2f ms, p99 %.2f ms, max %.2f ms over %ld rows (WAL, synchronous=FULL)\n",
                Percentile(commitMs, 0.5), Percentile(commitMs, 0.99), Percentile(commitMs, 1.0), timed);
    std::printf("size: %.0f KiB per 1,000 writes\n", bytesPerThousand / 1024.0);

    // What the window thread spends on a row: the hand-over to the writer.
    {
        HistoryWriter writer(dir.filePath(QStringLiteral("handover.db")), TestHistoryKey());
        std::vector<double> addUs;
        for (int n = 0; n < 1000; ++n) {
            const WriteEntry entry = Write(n);
            clock.restart();
            writer.Add(entry);
            addUs.push_back(double(clock.nsecsElapsed()) / 1e3);
        }
        std::printf("HistoryWriter::Add on the caller's thread: median %.1f us, max %.1f us\n",
                    Percentile(addUs, 0.5), Percentile(addUs, 1.0));
    }

    // The chain check over many rows, added in large transactions.
    const QString big = dir.filePath(QStringLiteral("big.db"));
    HistoryDatabase filler;
    if (filler.OpenForWriting(big, TestHistorySecret()))
        return 1;
    constexpr int Chunk = 5000;
    for (long done = 0; done < verified; done += Chunk) {
        QList<WriteEntry> rows;
        for (long n = done; n < std::min(verified, done + Chunk); ++n)
            rows << Write(int(n));
        if (filler.Append(rows, {}))
            return 1;
    }
    filler.Close();
    clock.restart();
    const HistoryCheck check = VerifyHistoryFile(big, TestHistorySecret());
    const double verifyMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("verify: %ld rows in %.0f ms (%s), file %.1f MiB\n", verified, verifyMs,
                check.Intact() ? "intact" : "BROKEN", double(QFileInfo(big).size()) / 1048576.0);

    // What the window 参数历史 reads: every row when it opens, the new ones after a write.
    HistoryDatabase reader;
    if (reader.OpenForReading(big))
        return 1;
    clock.restart();
    const HistoryDatabase::Writes all = reader.ReadWrites();
    const double allMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const HistoryDatabase::Writes last = reader.ReadWrites(all.lastId - 1);
    const double lastMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("window read: all %lld rows in %.0f ms, the newest row in %.2f ms\n",
                static_cast<long long>(all.entries.size()), allMs, lastMs);
    if (last.entries.size() != 1)
        return 1;
    return check.Intact() ? 0 : 1;
}
