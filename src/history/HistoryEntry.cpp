#include "history/HistoryEntry.h"

#include "shared/IsoLocalTime.h"
#include "texts/HistoryTexts.h"

WriteEntry WriteEntryOf(const WriteCheck& check, const QString& operatorName, const QString& port,
                        const QString& device)
{
    WriteEntry entry;
    entry.time = check.time;
    entry.operatorName = operatorName;
    entry.port = port;
    entry.device = device;
    entry.station = check.station;
    entry.channel = check.channel + 1;
    entry.before = check.before;
    for (std::size_t k = 0; k < check.written.size(); ++k)
        entry.written[k] = check.written[k];
    entry.readBack = check.readBack;
    entry.verdict = check.verdict;
    entry.reason = check.reason;
    return entry;
}

QString VerdictText(CheckVerdict verdict)
{
    switch (verdict) {
    case CheckVerdict::Verified:
        return HistoryTexts::Verified();
    case CheckVerdict::Mismatch:
        return HistoryTexts::Mismatch();
    case CheckVerdict::Unverified:
        break;
    }
    return HistoryTexts::Unverified();
}

std::optional<CheckVerdict> VerdictFromText(const QString& text)
{
    for (CheckVerdict verdict : {CheckVerdict::Verified, CheckVerdict::Mismatch, CheckVerdict::Unverified}) {
        if (VerdictText(verdict) == text)
            return verdict;
    }
    return std::nullopt;
}

QString StoredTime(const QDateTime& time)
{
    return IsoLocalTime(time);
}

std::optional<QDateTime> TimeFromStored(const QString& text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid() || StoredTime(time) != text)
        return std::nullopt;
    return time;
}
