#pragma once

#include "telemetry/OutboxFile.h"
#include "telemetry/OutboxSync.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <compare>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

// Where in the outbox: a segment and an offset in it; MemorySegment for a
// message kept in memory while the folder cannot be written.
struct OutboxPosition {
    std::uint64_t segment = 0;
    qint64 offset = 0;
    auto operator<=>(const OutboxPosition&) const = default;
};
inline constexpr std::uint64_t MemorySegment = std::numeric_limits<std::uint64_t>::max();

struct OutboxItem {
    OutboxEntry entry;
    OutboxPosition end; // just past it
};

// Messages not yet acknowledged by the broker, on disk in segment files of
// a folder, oldest first, so that neither a broker outage nor a crash loses
// one. A state file keeps how far the broker has acknowledged and the epoch
// of the numbering; what lies beyond it is sent again after a restart (a
// message may arrive twice, never not at all). Bounded by age and size:
// beyond either the oldest are dropped and counted. While the folder cannot
// be written, messages are kept in memory (bounded, counted) and still sent.
// Used from one thread.
class Outbox {
public:
    struct Limits {
        qint64 maxBytes = qint64(1) << 30;
        std::int64_t maxAgeMs = std::int64_t(7) * 24 * 3600 * 1000;
        qint64 segmentBytes = qint64(8) << 20;
        std::size_t memoryEntries = 20000; // an hour and more of four stations' readings
    };

    Outbox(QString folder, Limits limits, OutboxSync sync = {});
    explicit Outbox(QString folder);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // Reads what an earlier run left; problems name damaged segments and state.
    QStringList Open();

    // Keeps entry with the next seq (entry.seq is set): true when on disk,
    // false when only in memory or dropped, with a problem told once.
    bool Append(OutboxEntry& entry);
    // Up to count entries after those already taken, oldest first.
    QList<OutboxItem> Take(int count);
    // The next Take starts again after the last acknowledged entry.
    void Rewind();
    // The broker has every entry up to end.
    void Acknowledge(const OutboxPosition& end);
    // Drops entries older than the age bound.
    void Trim(std::int64_t nowMs);
    // Writes how far the broker has acknowledged.
    void SaveState();
    // The group commit: what was appended since the last one onto the disk.
    void Flush();

    // The seq the next Append gives, and the numbering it belongs to.
    std::uint64_t NextSeq() const { return nextSeq_; }
    std::uint64_t Epoch() const { return epoch_; }
    // Appended since the last sync, under a group commit.
    bool Unsynced() const { return unsynced_; }
    // False while messages can be kept in memory only.
    bool Durable() const { return durable_; }
    std::uint64_t Pending() const { return pending_; }
    std::uint64_t Dropped() const { return dropped_; }
    qint64 Bytes() const;
    QStringList TakeProblems();

private:
    struct Segment {
        std::uint64_t id = 0;
        qint64 size = 0; // whole frames only
    };
    struct SegmentRead {
        OutboxRead read;
        bool missing = false; // the file is gone
    };

    QString SegmentPath(std::uint64_t id) const;
    QString FolderFile(const char* name) const;
    // Frames of segment from offset on, up to count; damage is named once.
    SegmentRead ReadSegment(Segment& segment, qint64 from, int count);
    void ReadState(bool& stateGood);
    // A new segment with the first free id from id on; the error when none.
    int StartSegment(std::uint64_t id);
    void CloseActive();
    // The frame at the end of the active segment: 0 or the errno.
    int WriteFrame(const OutboxEntry& entry);
    void KeepInMemory(const OutboxEntry& entry);
    void LoseDurability(int code);
    // The folder was removed while this run wrote into it: made again, what
    // is still at hand written into it, the rest counted as dropped.
    bool FolderRemoved() const;
    void Recreate();
    void DropOldestSegment();
    void RemoveAcknowledgedSegments();
    void CountDone();
    std::size_t IndexOf(std::uint64_t id) const;
    // The entry this run appended at position, while it is among the last few.
    const OutboxItem* Recent(const OutboxPosition& at) const;
    void NewEpoch(std::uint64_t known);
    void TellOnce(const QString& problem);

    QString folder_;
    Limits limits_;
    OutboxSync sync_;
    std::vector<Segment> segments_;
    int fd_ = -1; // the last segment's, written by this run
    std::uint64_t lastId_ = 0;
    // The last entries appended, each with where it starts: a Take right after
    // an Append reads them here instead of opening the segment again.
    std::deque<std::pair<OutboxPosition, OutboxItem>> recent_;
    std::deque<OutboxItem> memory_;
    std::uint64_t memorySerial_ = 0; // of the next one kept in memory
    std::uint64_t memoryRead_ = 0;   // of the next one to take from memory
    OutboxPosition acked_;
    OutboxPosition read_;
    // The highest seq given out when the state was saved: numbering goes on
    // past it, also past messages that were only ever in memory.
    std::uint64_t issuedSeq_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t epoch_ = 0;
    std::uint64_t pending_ = 0;
    std::uint64_t dropped_ = 0;
    bool stateDirty_ = false;
    bool unsynced_ = false;
    bool durable_ = true;
    QSet<QString> told_; // damage and names in the way, told once
    QStringList problems_;
};
