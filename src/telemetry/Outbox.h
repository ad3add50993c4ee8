#pragma once

#include "telemetry/OutboxFile.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <compare>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// Where in the outbox: a segment and an offset in it.
struct OutboxPosition {
    std::uint64_t segment = 0;
    qint64 offset = 0;
    auto operator<=>(const OutboxPosition&) const = default;
};

struct OutboxItem {
    OutboxEntry entry;
    OutboxPosition end; // just past it
};

// Messages not yet acknowledged by the broker, on disk in segment files of
// a folder, oldest first, so that neither a broker outage nor a crash loses
// one. A state file keeps how far the broker has acknowledged; what lies
// beyond it is sent again after a restart (a message may arrive twice,
// never not at all). Bounded by age and size: beyond either the oldest are
// dropped and counted. Used from one thread.
class Outbox {
public:
    struct Limits {
        qint64 maxBytes = qint64(1) << 30;
        std::int64_t maxAgeMs = std::int64_t(7) * 24 * 3600 * 1000;
        qint64 segmentBytes = qint64(8) << 20;
    };

    explicit Outbox(QString folder, Limits limits);
    explicit Outbox(QString folder);
    ~Outbox();

    // Reads what an earlier run left; problems name damaged segments.
    QStringList Open();

    // Keeps entry with the next seq (entry.seq is set); false, with a
    // problem, when the folder cannot be written.
    bool Append(OutboxEntry& entry);
    // Up to count entries after those already taken, oldest first.
    QList<OutboxItem> Take(int count);
    // The next Take starts again after the last acknowledged entry.
    void Rewind();
    // The broker has every entry up to end.
    void Acknowledge(const OutboxPosition& end, std::uint64_t seq);
    // Drops entries older than the age bound.
    void Trim(std::int64_t nowMs);
    // Writes how far the broker has acknowledged.
    void SaveState();

    // The seq the next Append gives.
    std::uint64_t NextSeq() const { return nextSeq_; }
    std::uint64_t Pending() const { return pending_; }
    std::uint64_t Dropped() const { return dropped_; }
    qint64 Bytes() const;
    QStringList TakeProblems();

private:
    struct Segment {
        std::uint64_t id = 0;
        qint64 size = 0; // whole frames only
    };

    QString SegmentPath(std::uint64_t id) const;
    QString StatePath() const;
    // Frames of segment from offset on, up to count; a damaged one is named.
    OutboxRead ReadSegment(Segment& segment, qint64 from, int count);
    void DropOldestSegment();
    void RemoveAcknowledgedSegments();
    std::size_t IndexOf(std::uint64_t id) const;
    // The entry this run appended at position, while it is among the last few.
    const OutboxItem* Recent(const OutboxPosition& at) const;

    QString folder_;
    Limits limits_;
    std::vector<Segment> segments_;
    std::unique_ptr<QFile> active_; // the last segment, written by this run
    // The last entries appended, each with where it starts: a Take right after
    // an Append reads them here instead of opening the segment again.
    std::deque<std::pair<OutboxPosition, OutboxItem>> recent_;
    OutboxPosition acked_;
    OutboxPosition read_;
    std::uint64_t doneSeq_ = 0; // highest seq acknowledged or dropped
    std::uint64_t nextSeq_ = 1;
    std::uint64_t pending_ = 0;
    std::uint64_t dropped_ = 0;
    bool stateDirty_ = false;
    bool appendFailed_ = false;
    QStringList problems_;
};
