#include "diagnostics/LineCounters.h"

void LineCounters::Count(const Verdict& verdict)
{
    ++requests;
    switch (verdict.kind) {
    case VerdictKind::Good:
        ++good;
        break;
    case VerdictKind::NoReply:
        ++noReply;
        break;
    case VerdictKind::Short:
        ++incomplete;
        break;
    case VerdictKind::BadCheckValue:
        ++checkErrors;
        break;
    case VerdictKind::Exception:
        ++exceptions;
        break;
    case VerdictKind::OtherStation:
    case VerdictKind::OtherFunction:
    case VerdictKind::ExtraBytes:
        ++other;
        break;
    }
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
    ++requests;
    switch (verdict.kind) {
    case VerdictKind::Good:
        ++good;
        if (responseMicros) {
            ++timedReplies;
            totalResponseMicros += *responseMicros;
            if (timedReplies == 1 || *responseMicros > maxResponseMicros)
                maxResponseMicros = *responseMicros;
        }
        break;
    case VerdictKind::NoReply:
        ++noReply;
        break;
    case VerdictKind::BadCheckValue:
        ++checkErrors;
        break;
    case VerdictKind::Exception:
        ++exceptions;
        break;
    case VerdictKind::Short:
    case VerdictKind::OtherStation:
    case VerdictKind::OtherFunction:
    case VerdictKind::ExtraBytes:
        break;
    }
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
