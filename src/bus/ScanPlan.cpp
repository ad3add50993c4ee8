/*
 * Supplies the default scan, checks a plan before it runs and works out how long its probes can
 * take. Probes are numbered speed by speed, so a probe's number divided by the station count gives
 * its speed.
 */
#include "bus/ScanPlan.h"

#include "codec/LineTiming.h"
#include "texts/BusTexts.h"

ScanPlan DefaultScanPlan()
{
    ScanPlan plan;
    plan.speeds = ScanSpeeds;
    plan.turnaroundMicros = TurnaroundMicros;
    return plan;
}

std::optional<QString> ScanPlanProblem(const ScanPlan& plan)
{
    if (plan.speeds.isEmpty())
        return BusTexts::NoSpeedChosen();
    for (const std::int32_t speed : plan.speeds)
        if (!ScanSpeeds.contains(speed))
            return BusTexts::SpeedNotOffered(speed);
    if (plan.firstStation < 1 || plan.firstStation > 247 || plan.lastStation < 1 || plan.lastStation > 247)
        return BusTexts::StationOutOfRange();
    // Reached only with both ends within 1 to 247, so this message is about their order alone.
    if (plan.firstStation > plan.lastStation)
        return BusTexts::StationsReversed();
    return std::nullopt;
}

std::int64_t ProbeWaitMicros(const ScanPlan& plan, std::int32_t baud)
{
    return ReplyWaitMicros(baud, plan.characterBits, ProbeRequestCharacters, ProbeReplyCharacters,
                           plan.turnaroundMicros);
}

std::int64_t RemainingMicros(const ScanPlan& plan, int nextProbe)
{
    // Also keeps the division by the station count below from dividing by zero.
    if (plan.speeds.isEmpty() || plan.StationCount() <= 0)
        return 0;
    std::int64_t left = 0;
    for (int probe = std::max(nextProbe, 0); probe < plan.ProbeCount();) {
        // The rest of this speed's stations, all at the same wait.
        const int speedIndex = probe / plan.StationCount();
        // With 10 stations, probe 7 is at the first speed: 3 waits are added there, then 10 at the
        // next.
        const int end = (speedIndex + 1) * plan.StationCount();
        left += (end - probe) * ProbeWaitMicros(plan, plan.speeds[speedIndex]);
        probe = end;
    }
    return left;
}
