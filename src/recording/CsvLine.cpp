#include "recording/CsvLine.h"

#include "acquisition/DoData.h"

#include <QLocale>
#include <QStringList>

#include <cstdlib>

namespace {

// A cell holding the separator, a quote or a line end is quoted, its quotes doubled.
QString Cell(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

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
    const QLocale dot = QLocale::c();
    QStringList cells;
    cells.reserve(12);
    cells << IsoLocalTime(sample.time);
    for (const auto& v : sample.registers)
        cells << (v ? ReadingText(*v, dot) : QString());
    for (const auto& v : sample.registers)
        cells << (v ? QString::number(*v) : QString());
    cells << QString::number(sample.station) << Cell(sample.verdict)
          << (sample.responseMs ? QString::number(*sample.responseMs, 'f', 1) : QString());
    return cells.join(QLatin1Char(',')).toUtf8() + '\n';
}
