/*
 * Queues entries until they are acknowledged, keeping them in numbered segment files on disk and,
 * when a write fails, in a bounded list in memory. Open rebuilds the positions and counts from the
 * folder and has to run before entries go in. Append numbers an entry and writes it at the end,
 * Take hands out entries from read_ on, and Acknowledge moves acked_ forward, after which wholly
 * acknowledged segments are deleted. Rewind sets read_ back, so entries taken but not acknowledged
 * are given out again. Faults gather in problems_ until TakeProblems collects them.
 */
#include "telemetry/Outbox.h"

#include "files/FileFault.h"
#include "files/FileSteps.h"
#include "files/PrivateFile.h"
#include "files/WholeFile.h"
#include "texts/TelemetryTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 ReadChunk = qint64(4) << 20;
// Twice the publisher's window: what is sent right after being kept, and
// what a removed folder can still be given back.
constexpr std::size_t RecentEntries = 64;
constexpr char StateName[] = "state";
// A copy of the epoch beside the state: a damaged state still lets the next
// epoch rise above the last one.
constexpr char EpochName[] = "epoch";
// Names in the way of a new segment passed over before giving up.
constexpr int SegmentTries = 16;

// Sixteen digits and .obx make 20 characters, the padded form SegmentPath writes: id 7 is
// 0000000000000007.obx. Open passes over other .obx names.
bool SegmentId(const QString& name, std::uint64_t& id)
{
    if (name.size() != 20 || !name.endsWith(QStringLiteral(".obx")))
        return false;
    bool ok = false;
    id = name.left(16).toULongLong(&ok);
    return ok;
}

} // namespace

Outbox::Outbox(QString folder, Limits limits, OutboxSync sync)
    : folder_(std::move(folder)), limits_(limits), sync_(sync)
{
}

Outbox::Outbox(QString folder) : Outbox(std::move(folder), Limits{}) {}

Outbox::~Outbox()
{
    Flush();
    SaveState();
    CloseActive();
}

QString Outbox::SegmentPath(std::uint64_t id) const
{
    return QDir(folder_).filePath(QStringLiteral("%1.obx").arg(id, 16, 10, QLatin1Char('0')));
}

QString Outbox::FolderFile(const char* name) const
{
    return QDir(folder_).filePath(QString::fromLatin1(name));
}

std::size_t Outbox::IndexOf(std::uint64_t id) const
{
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (segments_[i].id == id)
            return i;
    }
    return segments_.size();
}

// Reads at most one chunk, starting at offset from. The decoder counts from the start of the
// chunk, so ends and damage are shifted: a frame ending at 120 in a chunk read from 1000 ends at
// 1120. read.end is where the next read goes on, and it stays at from when nothing could be read.
Outbox::SegmentRead Outbox::ReadSegment(Segment& segment, qint64 from, int count)
{
    SegmentRead result;
    result.read.end = from;
    if (from >= segment.size)
        return result;
    QFile file(SegmentPath(segment.id));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) {
        result.missing = !file.exists();
        return result;
    }
    const qint64 length = std::min(segment.size - from, ReadChunk);
    const QByteArray bytes = file.read(length);
    const bool atEnd = from + bytes.size() >= segment.size;
    OutboxRead chunk = DecodeOutboxFrames(bytes, 0, count, atEnd);
    for (OutboxFrame& frame : chunk.frames)
        frame.end += from;
    chunk.end += from;
    for (OutboxDamage& damage : chunk.damage) {
        damage.at += from;
        TellOnce(TelemetryTexts::OutboxDamaged().arg(file.fileName()).arg(damage.at).arg(damage.skipped));
    }
    if (chunk.frames.isEmpty() && chunk.damage.isEmpty() && bytes.size() < length)
        segment.size = from + bytes.size(); // the file is shorter than it was
    result.read = chunk;
    return result;
}

void Outbox::ReadState(bool& stateGood)
{
    stateGood = false;
    QFile state(FolderFile(StateName));
    if (!state.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> fields = state.read(256).simplified().split(' ');
    const bool v1 = fields.size() == 5 && fields[0] == "1";
    const bool v2 = fields.size() == 6 && fields[0] == "2";
    if (!v1 && !v2)
        return;
    bool ok[5] = {true, true, true, true, true};
    const OutboxPosition at{fields[1].toULongLong(&ok[0]), fields[2].toLongLong(&ok[1])};
    const std::uint64_t done = fields[3].toULongLong(&ok[2]);
    const std::uint64_t dropped = fields[4].toULongLong(&ok[3]);
    // A state of the first version had no epoch: its numbering is epoch 0.
    const std::uint64_t epoch = v2 ? fields[5].toULongLong(&ok[4]) : 0;
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || at.offset < 0)
        return;
    acked_ = at;
    issuedSeq_ = done;
    dropped_ = dropped;
    epoch_ = epoch;
    stateGood = true;
}

void Outbox::NewEpoch(std::uint64_t known)
{
    // The wall clock's seconds where it is ahead: an epoch file lost with the
    // state still gives a number above any that came before.
    epoch_ = std::max<std::uint64_t>(known + 1, std::uint64_t(QDateTime::currentSecsSinceEpoch()));
    WriteWholeFile(FolderFile(EpochName), QByteArray::number(epoch_) + '\n');
}

QStringList Outbox::Open()
{
    QDir dir(folder_);
    // A folder it makes is its owner's only: the readings are the plant's own.
    const bool made =
        dir.exists() || (dir.mkpath(QStringLiteral(".")) && QFile::setPermissions(folder_, OwnerOnly | QFileDevice::ExeOwner));
    std::vector<std::uint64_t> ids;
    for (const QString& name : dir.entryList({QStringLiteral("*.obx")}, QDir::Files)) {
        std::uint64_t id = 0;
        if (SegmentId(name, id))
            ids.push_back(id);
    }
    // Other methods rely on segments_ being in rising id order: the front is the oldest and the
    // back the one written to.
    std::sort(ids.begin(), ids.end());
    lastId_ = ids.empty() ? 0 : ids.back();

    bool stateGood = false;
    ReadState(stateGood);
    // Asked before NewEpoch and SaveState write these very files. On a first run a missing state
    // is normal, so no problem is told.
    const bool firstRun = !QFile::exists(FolderFile(StateName)) && !QFile::exists(FolderFile(EpochName)) && ids.empty();
    if (!stateGood)
        acked_ = {};

    // The files hold only what is left, so the last seq from the state counts too: with 40 in the
    // state and 38 the highest in the segments, the next seq is 41.
    std::uint64_t highest = issuedSeq_;
    for (const std::uint64_t id : ids) {
        if (id < acked_.segment) {
            QFile::remove(SegmentPath(id));
            continue;
        }
        Segment segment{id, QFileInfo(SegmentPath(id)).size()};
        if (segments_.empty() && id != acked_.segment)
            acked_ = {id, 0};
        const qint64 ackedOffset = id == acked_.segment ? acked_.offset : 0;
        qint64 at = 0;
        while (at < segment.size) {
            const OutboxRead read = ReadSegment(segment, at, 4096).read;
            for (const OutboxFrame& frame : read.frames) {
                highest = std::max(highest, frame.entry.seq);
                if (frame.end > ackedOffset)
                    ++pending_;
            }
            if (read.end == at)
                break;
            at = read.end;
        }
        segments_.push_back(segment);
    }
    // Ids up to the acknowledged one are not used again: with acked_ in segment 7 and no files
    // left, the new segment is 8. New frames behind an old position would pass as acknowledged.
    lastId_ = std::max(lastId_, acked_.segment);
    nextSeq_ = highest + 1;
    if (!stateGood) {
        // Numbering cannot be known to go on: a new epoch tells a consumer
        // that these seqs are a new count, not duplicates.
        QFile epochFile(FolderFile(EpochName));
        const std::uint64_t known = epochFile.open(QIODevice::ReadOnly) ? epochFile.read(32).trimmed().toULongLong() : 0;
        NewEpoch(known);
        if (!firstRun)
            problems_ << TelemetryTexts::OutboxStateRebuilt().arg(FolderFile(StateName)).arg(nextSeq_).arg(epoch_);
    }

    // This run writes a segment of its own: what earlier runs left stays as it was.
    const int code = made ? StartSegment(lastId_ + 1) : EACCES;
    if (code != 0)
        LoseDurability(code);
    if (segments_.empty())
        acked_ = {lastId_ + 1, 0};
    read_ = acked_;
    RemoveAcknowledgedSegments();
    stateDirty_ = true;
    SaveState();
    return TakeProblems();
}

// Tries up to 16 ids in a row, passing over names already taken, so lastId_ may rise by more than
// one. Another error ends the tries at once. Returns 0 when the new segment is open and at the
// back of segments_, else the last error code.
int Outbox::StartSegment(std::uint64_t id)
{
    CloseActive();
    int code = 0;
    for (int attempt = 0; attempt < SegmentTries; ++attempt, ++id) {
        const QString path = SegmentPath(id);
        code = CreateNewFile(QFile::encodeName(path), fd_);
        if (code != EEXIST && code != EISDIR)
            break;
        TellOnce(TelemetryTexts::OutboxNameInTheWay().arg(path, SegmentPath(id + 1)));
    }
    if (code != 0)
        return code;
    lastId_ = id;
    if (segments_.empty())
        acked_ = std::max(acked_, OutboxPosition{id, 0});
    segments_.push_back({id, 0});
    // The new name onto the disk, or a power cut loses the whole segment.
    if (sync_.kind != OutboxSync::Kind::Never)
        SyncFolder(QFile::encodeName(folder_));
    return 0;
}

void Outbox::CloseActive()
{
    if (fd_ < 0)
        return;
    if (sync_.kind != OutboxSync::Kind::Never && unsynced_)
        SyncData(fd_);
    unsynced_ = false;
    CloseFile(fd_);
    fd_ = -1;
}

// On a POSIX system a deleted file stays writable through its open descriptor, so writes alone
// would not show the loss. A link count of 0 does: the segment no longer has a name.
bool Outbox::FolderRemoved() const
{
    struct stat info {};
    return fd_ >= 0 && ::fstat(fd_, &info) == 0 && info.st_nlink == 0;
}

// Starts over in a fresh folder with what recent_ still holds unacknowledged; those entries are
// copied out before the lists are cleared. With 100 pending, 64 of them recent and none in memory,
// 36 are lost and counted as dropped.
void Outbox::Recreate()
{
    ::close(fd_);
    fd_ = -1;
    unsynced_ = false;
    std::vector<OutboxEntry> kept;
    for (const auto& [start, item] : recent_) {
        if (item.end > acked_)
            kept.push_back(item.entry);
    }
    const std::uint64_t lost = pending_ - std::min<std::uint64_t>(pending_, kept.size() + memory_.size());
    problems_ << TelemetryTexts::OutboxFolderRemoved().arg(folder_).arg(lost);
    dropped_ += lost;
    // Only memory's share: WriteFrame and KeepInMemory count each kept entry again below.
    pending_ = memory_.size();
    recent_.clear();
    segments_.clear();
    told_.clear();
    acked_ = {lastId_ + 1, 0};
    read_ = acked_;
    const int code = QDir(folder_).mkpath(QStringLiteral(".")) ? StartSegment(lastId_ + 1) : EACCES;
    if (code != 0) {
        LoseDurability(code);
        for (const OutboxEntry& entry : kept)
            KeepInMemory(entry);
    } else {
        for (const OutboxEntry& entry : kept) {
            if (WriteFrame(entry) != 0)
                KeepInMemory(entry);
        }
    }
    // The epoch's copy went with the folder.
    WriteWholeFile(FolderFile(EpochName), QByteArray::number(epoch_) + '\n');
    stateDirty_ = true;
    SaveState();
}

// Appends one frame to the open segment, so fd_ must be valid. Sizes and counts change only after
// the write, and under Every the sync, has worked. A 120-byte frame at size 500 starts at 500 and
// ends at 620; both positions go into recent_ for Take and Recreate.
int Outbox::WriteFrame(const OutboxEntry& entry)
{
    const QByteArray frame = EncodeOutboxFrame(entry);
    int code = WriteAll(fd_, frame);
    if (code == 0 && sync_.kind == OutboxSync::Kind::Every)
        code = SyncData(fd_);
    if (code != 0) {
        // What part of the frame the disk took is cut off again, or the next
        // frame would start inside it.
        TruncateFile(fd_, segments_.back().size);
        return code;
    }
    unsynced_ = sync_.kind == OutboxSync::Kind::Group;
    const OutboxPosition start{segments_.back().id, segments_.back().size};
    segments_.back().size += frame.size();
    recent_.push_back({start, {entry, {start.segment, segments_.back().size}}});
    if (recent_.size() > RecentEntries)
        recent_.pop_front();
    ++pending_;
    return 0;
}

// When memory is full, the oldest entry is dropped and counted, so the newest stay. The position's
// segment is MemorySegment and its offset a running serial, which lets Acknowledge tell it from
// one on disk.
void Outbox::KeepInMemory(const OutboxEntry& entry)
{
    if (memory_.size() >= limits_.memoryEntries) {
        CountDone();
        ++dropped_;
        memoryRead_ = std::max(memoryRead_, std::uint64_t(memory_.front().end.offset));
        memory_.pop_front();
    }
    memory_.push_back({entry, {MemorySegment, qint64(memorySerial_++)}});
    ++pending_;
}

void Outbox::LoseDurability(int code)
{
    if (!durable_)
        return;
    durable_ = false;
    problems_ << TelemetryTexts::OutboxVolatile().arg(folder_, FileFault{FileStep::Write, code}.Reason()).arg(limits_.memoryEntries);
}

// The seq is given before the write, so an entry kept only in memory has its number too. True
// means the entry went into a segment, false that memory holds it.
bool Outbox::Append(OutboxEntry& entry)
{
    entry.seq = nextSeq_++;
    if (FolderRemoved())
        Recreate();
    if (fd_ >= 0 && segments_.back().size >= limits_.segmentBytes)
        StartSegment(lastId_ + 1);
    // Without a segment, each Append tries for one: the disk may have room again.
    int code = fd_ >= 0 ? 0 : StartSegment(lastId_ + 1);
    if (code == 0)
        code = WriteFrame(entry);
    if (code != 0) {
        KeepInMemory(entry);
        LoseDurability(code);
        stateDirty_ = true;
        return false;
    }
    if (!durable_) {
        durable_ = true;
        problems_ << TelemetryTexts::OutboxWritesAgain().arg(folder_);
    }
    // The segment being written to is never dropped, so the limit can be exceeded while only that
    // one is left.
    while (Bytes() > limits_.maxBytes && segments_.size() > 1)
        DropOldestSegment();
    return true;
}

void Outbox::Flush()
{
    if (!unsynced_ || fd_ < 0)
        return;
    unsynced_ = false;
    if (const int code = SyncData(fd_); code != 0)
        LoseDurability(code);
}

// Gives up to count items, first from the segments and then from memory, and moves the read
// positions past them. Nothing leaves the queue here; that is Acknowledge's part.
QList<OutboxItem> Outbox::Take(int count)
{
    QList<OutboxItem> items;
    if (read_ < acked_)
        read_ = acked_;
    // Asked again once all is sent (after each acknowledgement): the folder
    // is looked at only when there is something to read from it.
    const bool segmentsTaken = segments_.empty() || read_ >= OutboxPosition{segments_.back().id, segments_.back().size};
    if (segmentsTaken && (memory_.empty() || memoryRead_ >= memorySerial_))
        return items;
    if (FolderRemoved())
        Recreate();
    while (items.size() < count) {
        const std::size_t i = IndexOf(read_.segment);
        if (i == segments_.size())
            break;
        Segment& segment = segments_[i];
        if (read_.offset >= segment.size) {
            if (i + 1 == segments_.size())
                break;
            read_ = {segments_[i + 1].id, 0};
            continue;
        }
        if (const OutboxItem* recent = Recent(read_)) {
            items.push_back(*recent);
            read_ = recent->end;
            continue;
        }
        const SegmentRead read = ReadSegment(segment, read_.offset, count - int(items.size()));
        for (const OutboxFrame& frame : read.read.frames)
            items.push_back({frame.entry, {segment.id, frame.end}});
        if (read.missing) {
            // Gone from under this run: what it held cannot be had.
            segment.size = read_.offset;
            continue;
        }
        if (read.read.end == read_.offset)
            break;
        read_.offset = read.read.end;
    }
    if (!memory_.empty()) {
        // Serials run without a gap from the front's on.
        const auto front = std::uint64_t(memory_.front().end.offset);
        // With serial 10 at the front and memoryRead_ 12, i starts at 2; the max covers entries
        // taken off the front since the last call.
        for (std::size_t i = std::max(memoryRead_, front) - front; i < memory_.size() && items.size() < count; ++i) {
            items.push_back(memory_[i]);
            memoryRead_ = std::uint64_t(memory_[i].end.offset) + 1;
        }
    }
    return items;
}

// recent_ is in the order written, so its start positions rise and a binary search works. Only an
// exact start counts; otherwise Take reads the file.
const OutboxItem* Outbox::Recent(const OutboxPosition& at) const
{
    const auto found = std::lower_bound(recent_.begin(), recent_.end(), at,
                                        [](const auto& recent, const OutboxPosition& p) { return recent.first < p; });
    return found != recent_.end() && found->first == at ? &found->second : nullptr;
}

void Outbox::Rewind()
{
    read_ = acked_;
    memoryRead_ = memory_.empty() ? memorySerial_ : std::uint64_t(memory_.front().end.offset);
}

void Outbox::CountDone()
{
    if (pending_ > 0)
        --pending_;
    stateDirty_ = true;
}

// A segment position at or before acked_ is ignored, so a repeated acknowledgement counts nothing
// twice. On disk each call takes one off pending_, so the count holds when items are acknowledged
// one at a time and in order; in memory all entries up to end go.
void Outbox::Acknowledge(const OutboxPosition& end)
{
    if (end.segment == MemorySegment) {
        while (!memory_.empty() && memory_.front().end <= end) {
            CountDone();
            memory_.pop_front();
        }
        return;
    }
    if (end <= acked_)
        return;
    acked_ = end;
    while (!recent_.empty() && recent_.front().second.end <= acked_)
        recent_.pop_front();
    CountDone();
    RemoveAcknowledgedSegments();
}

// The last segment stays even when fully acknowledged, since it may still be written to. With
// acked_ at 900 in segment 4 of size 900, acked_ moves to the start of the next segment and file 4
// is removed.
void Outbox::RemoveAcknowledgedSegments()
{
    while (segments_.size() > 1 && (segments_[0].id < acked_.segment ||
                                    (segments_[0].id == acked_.segment && acked_.offset >= segments_[0].size))) {
        if (segments_[0].id == acked_.segment)
            acked_ = {segments_[1].id, 0};
        QFile::remove(SegmentPath(segments_[0].id));
        segments_.erase(segments_.begin());
    }
}

// Needs at least two segments, as the next one's id becomes the acknowledged position; Append
// checks that. Entries not yet acknowledged are read through first, only to be counted as dropped.
void Outbox::DropOldestSegment()
{
    Segment& oldest = segments_.front();
    qint64 at = oldest.id == acked_.segment ? acked_.offset : 0;
    while (at < oldest.size) {
        const OutboxRead read = ReadSegment(oldest, at, 4096).read;
        for (qsizetype i = 0; i < read.frames.size(); ++i) {
            ++dropped_;
            CountDone();
        }
        if (read.end == at)
            break;
        at = read.end;
    }
    QFile::remove(SegmentPath(oldest.id));
    segments_.erase(segments_.begin());
    acked_ = std::max(acked_, OutboxPosition{segments_.front().id, 0});
    stateDirty_ = true;
}

// Drops entries older than maxAgeMs from the acknowledged position on and stops at the first one
// young enough. With nowMs 10000 and maxAgeMs 3000, an entry of 6999 goes and one of 7000 stays.
// Entries in memory are not looked at.
void Outbox::Trim(std::int64_t nowMs)
{
    const std::int64_t oldest = nowMs - limits_.maxAgeMs;
    for (;;) {
        RemoveAcknowledgedSegments();
        const std::size_t i = IndexOf(acked_.segment);
        if (i == segments_.size())
            break;
        Segment& segment = segments_[i];
        const OutboxRead read = ReadSegment(segment, acked_.offset, 256).read;
        bool fresh = false;
        for (const OutboxFrame& frame : read.frames) {
            if (frame.entry.createdMs >= oldest) {
                fresh = true;
                break;
            }
            acked_ = {segment.id, frame.end};
            ++dropped_;
            CountDone();
        }
        if (fresh || read.frames.isEmpty())
            break;
    }
}

// Writes the line ReadState reads, with the last seq given out: nextSeq_ 41 is saved as 40. The
// flag stays set when the write reports a failure, so the next call tries again.
void Outbox::SaveState()
{
    if (!stateDirty_)
        return;
    const QByteArray state = QStringLiteral("2 %1 %2 %3 %4 %5\n")
                                 .arg(acked_.segment)
                                 .arg(acked_.offset)
                                 .arg(nextSeq_ - 1)
                                 .arg(dropped_)
                                 .arg(epoch_)
                                 .toLatin1();
    if (!WriteWholeFile(FolderFile(StateName), state))
        stateDirty_ = false;
}

void Outbox::TellOnce(const QString& problem)
{
    if (told_.contains(problem))
        return;
    told_.insert(problem);
    problems_ << problem;
}

qint64 Outbox::Bytes() const
{
    qint64 bytes = 0;
    for (const Segment& segment : segments_)
        bytes += segment.size;
    return bytes;
}

QStringList Outbox::TakeProblems()
{
    QStringList problems;
    problems.swap(problems_);
    return problems;
}
