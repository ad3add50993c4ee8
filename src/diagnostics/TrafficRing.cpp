#include "diagnostics/TrafficRing.h"

#include <algorithm>
#include <utility>

TrafficRing::TrafficRing(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1)) {}

void TrafficRing::Append(TrafficFrame frame)
{
    slots_[next_ % slots_.size()] = std::move(frame);
    ++next_;
}

void TrafficRing::Clear()
{
    // Drop the bytes now, not when the slots are overwritten.
    for (TrafficFrame& slot : slots_)
        slot = TrafficFrame{};
    clearedBelow_ = next_;
}

std::uint64_t TrafficRing::First() const
{
    const std::uint64_t kept = slots_.size();
    return std::max(clearedBelow_, next_ > kept ? next_ - kept : 0);
}

const TrafficFrame& TrafficRing::At(std::uint64_t sequence) const
{
    return slots_[sequence % slots_.size()];
}
