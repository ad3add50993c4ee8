#pragma once

#include "history/HistoryEntry.h"

#include <QDateTime>
#include <QTimeZone>

// A write as the console would keep it: channel 1..4, the n-th of a series,
// at a fixed time east of UTC so that the stored offset shows.
inline WriteEntry SampleWrite(int channel = 2, int n = 0, CheckVerdict verdict = CheckVerdict::Verified)
{
    WriteEntry entry;
    entry.time = QDateTime(QDate(2027, 1, 2), QTime(21, 30, 0, 125), QTimeZone(8 * 3600)).addSecs(n);
    entry.operatorName = QStringLiteral("张工");
    entry.port = QStringLiteral("COM3");
    entry.device = QStringLiteral("/dev/ttyUSB0");
    entry.station = 2;
    entry.channel = channel;
    for (std::size_t k = 0; k < entry.written.size(); ++k) {
        entry.before[k] = static_cast<std::uint16_t>(100 + k);
        entry.written[k] = static_cast<std::uint16_t>(1000 + 10 * k + static_cast<std::size_t>(n));
        entry.readBack[k] = entry.written[k];
    }
    entry.before[6].reset(); // a parameter never read before the write
    entry.verdict = verdict;
    if (verdict == CheckVerdict::Mismatch)
        entry.readBack[0] = static_cast<std::uint16_t>(*entry.written[0] + 1);
    if (verdict == CheckVerdict::Unverified) {
        entry.readBack = {};
        entry.reason = QStringLiteral("读回无应答");
    }
    return entry;
}

inline LoginEntry SampleLogin(bool success = true)
{
    return {QDateTime(QDate(2027, 1, 2), QTime(21, 0), QTimeZone(-5 * 3600)), QStringLiteral("alice"), success};
}
