#pragma once

#include <QDateTime>
#include <QString>

#include <cstdlib>

// A time in ISO 8601 with milliseconds and its offset from UTC, in the time's
// own zone (local time for a poll or a frame): 2026-12-31T10:15:00.250+08:00.
// The files the console writes share it, so that one script reads them all.
inline QString IsoLocalTime(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
