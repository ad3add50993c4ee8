#pragma once

#include "diagnostics/Verdict.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

enum class Direction : std::uint8_t { Sent, Received };

// One frame on the line, as the traffic log shows it. The members are in
// order of size: the ring holds ten thousand of them.
struct TrafficFrame {
    std::int64_t wallMs = 0; // local time of the frame, ms since the epoch
    QByteArray bytes;
    std::optional<std::int64_t> responseMicros; // a reply's response time
    // A reply's verdict; a request carries the exchange's verdict only when no
    // reply came, so that an unanswered request shows as a fault too.
    std::optional<Verdict> verdict;
    Direction direction = Direction::Sent;
    bool discarded = false; // bytes found waiting before a request and thrown away

    bool IsFault() const { return discarded || (verdict && ::IsFault(*verdict)); }
};

// The last frames on the line, in a ring of fixed capacity: memory stays flat
// however long the console runs, and grows with the frames until it is full.
// Every frame gets a sequence number, so that a reader can take what came
// since its last look. A reader that shows the frames in place, a batch
// behind, still finds a frame for a while after it dropped out of the last
// Capacity(): the ring holds a spare tenth more.
class TrafficRing {
public:
    static constexpr std::size_t DefaultCapacity = 10000;

    explicit TrafficRing(std::size_t capacity = DefaultCapacity);

    void Append(TrafficFrame frame);
    // Forgets every frame; sequence numbers go on counting.
    void Clear();

    std::size_t Capacity() const { return capacity_; }
    std::size_t Size() const { return static_cast<std::size_t>(next_ - First()); }
    // Sequence number of the oldest frame kept, and of the next frame to come.
    std::uint64_t First() const;
    std::uint64_t Next() const { return next_; }
    // Whether the frame of a sequence number is still held: those from First()
    // on, and a few older ones not yet overwritten.
    bool Holds(std::uint64_t sequence) const;
    // Precondition: Holds(sequence).
    const TrafficFrame& At(std::uint64_t sequence) const;

private:
    std::size_t capacity_;
    std::size_t slotCount_;           // the capacity and the spare
    std::vector<TrafficFrame> slots_; // as many as have come, up to slotCount_
    std::uint64_t next_ = 0;
    std::uint64_t clearedBelow_ = 0;
};
