/*
 * Parses the sync setting: one of two exact, case-sensitive words or a whole number of
 * milliseconds; for the rest the caller gets none and chooses what to do.
 */
#include "telemetry/OutboxSync.h"

#include <algorithm>

std::optional<OutboxSync> ParseOutboxSync(const QString& value)
{
    if (value == QStringLiteral("every"))
        return OutboxSync{OutboxSync::Kind::Every, 0};
    if (value == QStringLiteral("never"))
        return OutboxSync{OutboxSync::Kind::Never, 0};
    bool ok = false;
    const int ms = value.toInt(&ok);
    // Digits only: toInt takes a sign and spaces as well.
    const bool digits = std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // An empty value passes the digit test; ok is what refuses it.
    if (!ok || !digits || ms < 1 || ms > MaxSyncMs)
        return std::nullopt;
    return OutboxSync{OutboxSync::Kind::Group, ms};
}
