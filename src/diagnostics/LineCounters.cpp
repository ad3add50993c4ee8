/*
 * Tallies verdicts, for the whole line and for a single station. Both Count methods go through
 * CountReply, which raises requests before it looks at the verdict. Its return value lets the line
 * sort the remaining kinds into its own counters, while a station ignores it.
 */
#include "diagnostics/LineCounters.h"

bool ReplyCounts::CountReply(VerdictKind kind)
{
    ++requests;
    switch (kind) {
    case VerdictKind::Good:
        ++good;
        return true;
    case VerdictKind::NoReply:
        ++noReply;
        return true;
    case VerdictKind::BadCheckValue:
        ++checkErrors;
        return true;
    case VerdictKind::Exception:
        ++exceptions;
        return true;
    // No default label, so a compiler that checks enum switches can point out a kind added later.
    case VerdictKind::Short:
    case VerdictKind::OtherStation:
    case VerdictKind::OtherFunction:
    case VerdictKind::ExtraBytes:
    case VerdictKind::Late:
        break;
    }
    return false;
}

void LineCounters::Count(const Verdict& verdict)
{
    if (CountReply(verdict.kind))
        return;
    if (verdict.kind == VerdictKind::Short)
        ++incomplete;
    else if (verdict.kind == VerdictKind::Late)
        ++late;
    else
        ++other; // other station, other function, extra bytes
}

void LineCounters::CountDiscarded(int bytes)
{
    if (bytes <= 0)
        return;
    ++discards;
    discardedBytes += static_cast<std::uint64_t>(bytes);
}

void StationFigures::Count(const Verdict& verdict, std::optional<std::int64_t> responseMicros)
{
    // A late or short reply therefore raises only requests here, so a station's named counts may
    // add up to less than its requests.
    CountReply(verdict.kind);
    if (verdict.kind != VerdictKind::Good || !responseMicros)
        return;
    ++timedReplies;
    totalResponseMicros += *responseMicros;
    // The first timed reply sets the maximum whatever its value; after 12000 and 15000 the maximum
    // is 15000 and the mean 13500.
    if (timedReplies == 1 || *responseMicros > maxResponseMicros)
        maxResponseMicros = *responseMicros;
}

std::optional<double> StationFigures::MeanResponseMicros() const
{
    if (timedReplies == 0)
        return std::nullopt;
    return static_cast<double>(totalResponseMicros) / static_cast<double>(timedReplies);
}

std::optional<std::int64_t> StationFigures::MaxResponseMicros() const
{
    if (timedReplies == 0)
        return std::nullopt;
    return maxResponseMicros;
}
