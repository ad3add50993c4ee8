#include "AgentOptions.h"

#include "AgentLog.h"

#include "texts/TelemetryTexts.h"

std::optional<AgentOptions> ParseAgentOptions(const QStringList& args)
{
    AgentOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--record")) {
            o.record = true;
        } else if (a == QStringLiteral("--once")) {
            o.once = true;
        } else if (a == QStringLiteral("--json")) {
            o.json = true;
        } else if ((a == QStringLiteral("--folder") || a == QStringLiteral("--interval")) && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QStringLiteral("--folder")) {
                o.folder = {a, value};
                continue;
            }
            bool ok = false;
            o.intervalMs = value.toInt(&ok);
            if (!ok || o.intervalMs < 0 || o.intervalMs > 3600000) {
                Say(TelemetryTexts::AgentBadArgument().arg(a, value));
                return std::nullopt;
            }
        } else {
            Say(TelemetryTexts::AgentUsage());
            return std::nullopt;
        }
    }
    return o;
}
