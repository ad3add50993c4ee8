/*
 * Builds the text of a readings file, the header and one line per poll; the cells must keep the
 * header's order.
 */
#include "recording/CsvLine.h"

#include "codec/ReadingText.h"
#include "shared/CsvField.h"

#include <QStringList>

QByteArray CsvHeader()
{
    return QByteArrayLiteral("time,ch1,ch2,ch3,ch4,raw1,raw2,raw3,raw4,station,verdict,response_ms,alarms\n");
}

QByteArray CsvLine(const PollSample& sample)
{
    QStringList cells;
    // One time, four readings, four raw values, then station, verdict, response time and alarms: 1
    // + 4 + 4 + 4 = 13.
    cells.reserve(13);
    cells << IsoLocalTime(sample.time);
    for (const auto& v : sample.registers)
        cells << (v ? ReadingTextWithDot(*v) : QString());
    for (const auto& v : sample.raw)
        cells << (v ? QString::number(*v) : QString());
    cells << QString::number(sample.station) << CsvField(sample.verdict)
          << (sample.responseMs ? QString::number(*sample.responseMs, 'f', 1) : QString()) << CsvField(sample.alarms);
    return cells.join(QLatin1Char(',')).toUtf8() + '\n';
}
