/*
 * Both texts split the value with integer arithmetic, so no rounding enters: 1234 gives 1234 / 100
 * = 12 and 1234 % 100 = 34.
 */
#include "codec/ReadingText.h"

namespace {

QString Text(std::uint16_t v, const QString& point)
{
    const int value = ShownRegister(v);
    return QStringLiteral("%1%2%3")
        .arg(value / 100, 2, 10, QLatin1Char('0'))
        .arg(point)
        .arg(value % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ReadingText(std::uint16_t v, const QLocale& locale)
{
    return Text(v, locale.decimalPoint());
}

QString ReadingTextWithDot(std::uint16_t v)
{
    return Text(v, QStringLiteral("."));
}
