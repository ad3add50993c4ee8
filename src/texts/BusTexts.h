#pragma once

#include <QString>
#include <QStringList>

// Texts of the bus: the stations of stations.set, the window "多站监视" and
// the window "线路时序".
namespace BusTexts {

// stations.set
inline QString AddressNotNumber(const QString& field)
{
    return QStringLiteral("站号不是整数：“%1”").arg(field);
}
inline QString AddressOutOfRange(int address, int first, int last)
{
    return QStringLiteral("站号 %1 不在 %2～%3 之内").arg(address).arg(first).arg(last);
}
inline QString StationListedTwice(int address)
{
    return QStringLiteral("站号 %1 已在前面列出").arg(address);
}

// /sys/…/latency_timer
inline QString LatencyTimerUnreadable(const QString& text)
{
    return QStringLiteral("内容不是毫秒数：“%1”").arg(text);
}

} // namespace BusTexts
