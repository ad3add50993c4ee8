// Prints what one save costs through the one writer, each step checked and the
// file and its folder synced: a settings file of one record, the outbox's state
// line, and the traffic log's CSV at its full 10,000 rows. The folder is the
// first argument (default: a temporary folder), so the disk the console runs on
// can be measured; runs is the second (default 50).
//   bench_saves [folder] [runs]

#include "diagnostics/TrafficCsv.h"
#include "files/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void Measure(const char* name, int runs, const std::function<bool()>& save)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!save()) {
            std::printf("%-28s failed\n", name);
            return;
        }
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %8.3f ms   max %8.3f ms   (%d saves)\n", name, ms[ms.size() / 2], ms.back(), runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir temporary;
    const QString folder = args.size() > 1 ? args[1] : temporary.path();
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 50;
    std::printf("folder %s\n", qPrintable(QDir::toNativeSeparators(folder)));

    const QString commSet = QDir(folder).filePath(QStringLiteral("bench-comm.set"));
    Measure("comm.set (1 record)", runs, [&] { return !WriteWholeFile(commSet, "9,38400\r\n"); });

    const QString state = QDir(folder).filePath(QStringLiteral("bench-outbox.state"));
    Measure("outbox state (1 line)", runs, [&] { return !WriteWholeFile(state, "1 12 40960 1234 0\n"); });

    std::vector<TrafficFrame> frames(10000);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].wallMs = 1798000000000 + static_cast<std::int64_t>(i) * 50;
        frames[i].direction = i % 2 == 0 ? Direction::Sent : Direction::Received;
        frames[i].bytes = QByteArray::fromHex(i % 2 == 0 ? "0203000000104435"
                                                         : "0203200000000000000000000000000000000000000000000000"
                                                           "000000000000001234");
        if (i % 2 == 1)
            frames[i].responseMicros = 38250;
    }
    const QString csv = QDir(folder).filePath(QStringLiteral("bench-log.csv"));
    Measure("traffic CSV (10,000 rows)", std::max(1, runs / 10), [&] {
        return !SaveTrafficCsv(csv, static_cast<int>(frames.size()),
                               [&frames](int i) -> const TrafficFrame& { return frames[static_cast<std::size_t>(i)]; });
    });

    for (const QString& path : {commSet, state, csv})
        QFile::remove(path);
    return 0;
}
