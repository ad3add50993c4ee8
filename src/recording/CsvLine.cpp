#include "recording/CsvLine.h"

#include "codec/ReadingText.h"
#include "shared/CsvField.h"

#include <QStringList>

#include <cstdlib>

QByteArray CsvHeader()
{
    return QByteArrayLiteral("time,ch1,ch2,ch3,ch4,raw1,raw2,raw3,raw4,station,verdict,response_ms\n");
}

QString IsoLocalTime(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray CsvLine(const PollSample& sample)
{
    QStringList cells;
    cells.reserve(12);
    cells << IsoLocalTime(sample.time);
    for (const auto& v : sample.registers)
        cells << (v ? ReadingTextWithDot(*v) : QString());
    for (const auto& v : sample.registers)
        cells << (v ? QString::number(*v) : QString());
    cells << QString::number(sample.station) << CsvField(sample.verdict)
          << (sample.responseMs ? QString::number(*sample.responseMs, 'f', 1) : QString());
    return cells.join(QLatin1Char(',')).toUtf8() + '\n';
}
