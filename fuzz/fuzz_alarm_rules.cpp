// alarms.set as the console reads it, then a few polls through the evaluator
// over what it held. The input is the file's bytes.

#include "Check.h"

#include "alarms/AlarmEvaluator.h"
#include "alarms/AlarmRules.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const AlarmRulesResult result = ParseAlarmRules(bytes);
    VX_CHECK(result.rules.size() <= AlarmBounds::Rules);
    for (const AlarmRule& rule : result.rules)
        VX_CHECK(!RuleProblem(rule));
    // What is written reads back the same, without a problem.
    const AlarmRulesResult again = ParseAlarmRules(EncodeAlarmRules(result.rules));
    VX_CHECK(again.problems.isEmpty());
    VX_CHECK(again.rules == result.rules);

    // The file's bytes as readings too: every state stays one of the four and
    // the active text names only active points.
    AlarmEvaluator evaluator(result.rules);
    std::int64_t ms = 0;
    for (std::size_t i = 0; i + 8 <= size && i < 512; i += 8) {
        AlarmReadings readings;
        for (std::size_t c = 0; c < 4; ++c) {
            const int v = data[i + 2 * c] << 8 | data[i + 2 * c + 1];
            if (v != 0xFFFF)
                readings[c] = v;
        }
        ms += data[i] * 100;
        evaluator.Take(readings, ms, {});
        if (data[i + 1] & 1)
            evaluator.AcknowledgeAll(QStringLiteral("op"), {});
        evaluator.Tick(ms + data[i + 2] * 100, {});
    }
    static const QRegularExpression shape(QStringLiteral("^(ch[1-4]:(high|low|stale)(;|$))*$"));
    VX_CHECK(shape.match(evaluator.ActiveText()).hasMatch());
    VX_CHECK(evaluator.ActiveCount() <= evaluator.Points().size());
    return 0;
}
