#include "recording/CsvLine.h"

#include "acquisition/DoData.h"
#include "shared/CsvField.h"

#include <QLocale>
#include <QStringList>

QByteArray CsvHeader()
{
    return QByteArrayLiteral("time,ch1,ch2,ch3,ch4,raw1,raw2,raw3,raw4,station,verdict,response_ms\n");
}

QByteArray CsvLine(const PollSample& sample)
{
    const QLocale dot = QLocale::c();
    QStringList cells;
    cells.reserve(12);
    cells << IsoLocalTime(sample.time);
    for (const auto& v : sample.registers)
        cells << (v ? ReadingText(*v, dot) : QString());
    for (const auto& v : sample.registers)
        cells << (v ? QString::number(*v) : QString());
    cells << QString::number(sample.station) << CsvField(sample.verdict)
          << (sample.responseMs ? QString::number(*sample.responseMs, 'f', 1) : QString());
    return cells.join(QLatin1Char(',')).toUtf8() + '\n';
}
