#include "diagnostics/TrafficCsv.h"

#include "codec/HexText.h"
#include "texts/DiagnosticsTexts.h"

#include <QDateTime>
#include <QStringList>

namespace {

// A field with a separator, a quote or a line break goes in quotes, its quotes doubled.
QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString FrameTime(const TrafficFrame& frame)
{
    return QDateTime::fromMSecsSinceEpoch(frame.wallMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString FrameDirection(const TrafficFrame& frame)
{
    return frame.direction == Direction::Sent ? DiagnosticsTexts::Sent : DiagnosticsTexts::Received;
}

QString FrameBytes(const TrafficFrame& frame)
{
    return ShowHex(frame.bytes);
}

QString FrameVerdict(const TrafficFrame& frame)
{
    if (frame.discarded)
        return DiagnosticsTexts::Discarded(static_cast<int>(frame.bytes.size()));
    return frame.verdict ? DescribeVerdict(*frame.verdict) : QString();
}

QString Milliseconds(std::int64_t micros)
{
    return QString::number(static_cast<double>(micros) / 1000.0, 'f', 1);
}

QString FrameResponse(const TrafficFrame& frame)
{
    return frame.responseMicros ? Milliseconds(*frame.responseMicros) : QString();
}

QByteArray TrafficCsvHeader()
{
    return QByteArrayLiteral("time,direction,length,bytes,verdict,response_ms\r\n");
}

QByteArray TrafficCsvRow(const TrafficFrame& frame)
{
    const QStringList fields = {CsvField(FrameTime(frame)),          CsvField(FrameDirection(frame)),
                                QString::number(frame.bytes.size()), CsvField(FrameBytes(frame)),
                                CsvField(FrameVerdict(frame)),       CsvField(FrameResponse(frame))};
    return fields.join(QLatin1Char(',')).toUtf8() + QByteArrayLiteral("\r\n");
}
