/*
 * Turns traffic frames into column texts, joins these into CSV rows and writes the rows to a file
 * in chunks. The Frame functions each render one column and TrafficCsvRow puts them in the
 * header's order, so the two must change together. SaveTrafficCsv asks its callback for one frame
 * at a time and reports only what Commit returns.
 */
#include "diagnostics/TrafficCsv.h"

#include "codec/HexText.h"
#include "files/WholeFile.h"
#include "shared/CsvField.h"
#include "shared/IsoLocalTime.h"
#include "texts/DiagnosticsTexts.h"

#include <QDateTime>
#include <QStringList>

namespace {

// Rows go to the file in pieces of about this size.
constexpr qsizetype ChunkBytes = 64 * 1024;

} // namespace

QString FrameTime(const TrafficFrame& frame)
{
    return IsoLocalTime(QDateTime::fromMSecsSinceEpoch(frame.wallMs));
}

QString FrameDirection(const TrafficFrame& frame)
{
    return frame.direction == Direction::Sent ? DiagnosticsTexts::Sent() : DiagnosticsTexts::Received();
}

QString FrameBytes(const TrafficFrame& frame)
{
    return ShowHex(frame.bytes);
}

QString FrameVerdict(const TrafficFrame& frame)
{
    // Tested first: discarded bytes show their count even though they have no verdict.
    if (frame.discarded)
        return DiagnosticsTexts::Discarded(static_cast<int>(frame.bytes.size()));
    return frame.verdict ? DescribeVerdict(*frame.verdict) : QString();
}

QString Milliseconds(std::int64_t micros)
{
    // Dividing as a double keeps the fraction: 12345 becomes 12.3, where integer division would
    // give 12.0.
    return QString::number(static_cast<double>(micros) / 1000.0, 'f', 1);
}

QString FrameResponse(const TrafficFrame& frame)
{
    return frame.responseMicros ? Milliseconds(*frame.responseMicros) : QString();
}

QByteArray TrafficCsvHeader()
{
    return QByteArrayLiteral("time,direction,length,bytes,verdict,response_ms\n");
}

QByteArray TrafficCsvRow(const TrafficFrame& frame)
{
    const QStringList fields = {CsvField(FrameTime(frame)),          CsvField(FrameDirection(frame)),
                                QString::number(frame.bytes.size()), CsvField(FrameBytes(frame)),
                                CsvField(FrameVerdict(frame)),       CsvField(FrameResponse(frame))};
    return fields.join(QLatin1Char(',')).toUtf8() + '\n';
}

std::optional<FileFault> SaveTrafficCsv(const QString& path, int count,
                                        const std::function<const TrafficFrame&(int)>& frame)
{
    WholeFile file(path);
    QByteArray chunk = TrafficCsvHeader();
    for (int i = 0; i < count; ++i) {
        // The row is built before the next frame is asked for, so the reference has to stay valid
        // only until then.
        chunk += TrafficCsvRow(frame(i));
        // Checked after a whole row is added, so a chunk can exceed the limit but never splits a
        // row.
        if (chunk.size() >= ChunkBytes) {
            if (!file.Write(chunk))
                break;
            chunk.clear();
        }
    }
    // Writes the rows short of a full chunk; with a count of 0 this is the header alone.
    file.Write(chunk);
    return file.Commit();
}
