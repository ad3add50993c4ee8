#include "diagnostics/TrafficRing.h"

#include <algorithm>
#include <utility>

// Room for every slot is taken at once, so a frame never moves; its pages
// become resident only as frames fill them.
TrafficRing::TrafficRing(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), slotCount_(capacity_ + capacity_ / 10)
{
    slots_.reserve(slotCount_);
}

void TrafficRing::Append(TrafficFrame frame)
{
    // Sequence numbers run on without a gap, so a slot not yet made is the next one.
    const std::size_t slot = static_cast<std::size_t>(next_ % slotCount_);
    if (slot < slots_.size())
        slots_[slot] = std::move(frame);
    else
        slots_.push_back(std::move(frame));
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
    const std::uint64_t kept = capacity_;
    return std::max(clearedBelow_, next_ > kept ? next_ - kept : 0);
}

bool TrafficRing::Holds(std::uint64_t sequence) const
{
    const std::uint64_t held = slotCount_;
    return sequence < next_ && sequence >= clearedBelow_ && next_ - sequence <= held;
}

const TrafficFrame& TrafficRing::At(std::uint64_t sequence) const
{
    return slots_[static_cast<std::size_t>(sequence % slotCount_)];
}
