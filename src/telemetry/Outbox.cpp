#include "telemetry/Outbox.h"

#include "files/PrivateFile.h"
#include "files/WholeFile.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr qint64 ReadChunk = qint64(4) << 20;
// Twice the publisher's window: what is sent right after being kept.
constexpr std::size_t RecentEntries = 64;
constexpr char StateName[] = "state";
// Each frame goes to the disk in one write of its own, so a refused one is
// known at once and nothing of it waits in a buffer to follow later.
constexpr QIODevice::OpenMode SegmentMode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;

bool SegmentId(const QString& name, std::uint64_t& id)
{
    if (name.size() != 20 || !name.endsWith(QStringLiteral(".obx")))
        return false;
    bool ok = false;
    id = name.left(16).toULongLong(&ok);
    return ok;
}

} // namespace

Outbox::Outbox(QString folder, Limits limits) : folder_(std::move(folder)), limits_(limits) {}

Outbox::Outbox(QString folder) : Outbox(std::move(folder), Limits{}) {}

Outbox::~Outbox()
{
    SaveState();
}

QString Outbox::SegmentPath(std::uint64_t id) const
{
    return QDir(folder_).filePath(QStringLiteral("%1.obx").arg(id, 16, 10, QLatin1Char('0')));
}

QString Outbox::StatePath() const
{
    return QDir(folder_).filePath(QString::fromLatin1(StateName));
}

std::size_t Outbox::IndexOf(std::uint64_t id) const
{
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (segments_[i].id == id)
            return i;
    }
    return segments_.size();
}

OutboxRead Outbox::ReadSegment(Segment& segment, qint64 from, int count)
{
    OutboxRead read;
    read.end = from;
    QFile file(SegmentPath(segment.id));
    if (from >= segment.size || !file.open(QIODevice::ReadOnly) || !file.seek(from))
        return read;
    const qint64 length = std::min(segment.size - from, ReadChunk);
    const QByteArray bytes = file.read(length);
    const bool atEnd = from + bytes.size() >= segment.size;
    OutboxRead chunk = DecodeOutboxFrames(bytes, 0, count, atEnd);
    for (OutboxFrame& frame : chunk.frames)
        frame.end += from;
    chunk.end += from;
    if (chunk.damagedAt) {
        *chunk.damagedAt += from;
        problems_ << TelemetryTexts::OutboxDamaged().arg(file.fileName()).arg(*chunk.damagedAt);
        segment.size = *chunk.damagedAt;
    } else if (chunk.frames.isEmpty() && bytes.size() < length) {
        segment.size = from + bytes.size(); // the file is shorter than it was
    }
    return chunk;
}

QStringList Outbox::Open()
{
    QDir dir(folder_);
    // A folder it makes is its owner's only: the readings are the plant's own.
    if (!dir.exists() && !(dir.mkpath(QStringLiteral(".")) && QFile::setPermissions(folder_, OwnerOnly | QFileDevice::ExeOwner))) {
        problems_ << TelemetryTexts::OutboxUnwritable().arg(folder_);
        return TakeProblems();
    }
    std::vector<std::uint64_t> ids;
    for (const QString& name : dir.entryList({QStringLiteral("*.obx")}, QDir::Files)) {
        std::uint64_t id = 0;
        if (SegmentId(name, id))
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());

    QFile state(StatePath());
    if (state.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = state.read(256).simplified().split(' ');
        bool ok[4] = {};
        if (fields.size() == 5 && fields[0] == "1") {
            const OutboxPosition at{fields[1].toULongLong(&ok[0]), fields[2].toLongLong(&ok[1])};
            const std::uint64_t done = fields[3].toULongLong(&ok[2]);
            const std::uint64_t dropped = fields[4].toULongLong(&ok[3]);
            if (ok[0] && ok[1] && ok[2] && ok[3] && at.offset >= 0) {
                acked_ = at;
                doneSeq_ = done;
                dropped_ = dropped;
            }
        }
    }

    std::uint64_t highest = doneSeq_;
    for (const std::uint64_t id : ids) {
        if (id < acked_.segment) {
            QFile::remove(SegmentPath(id));
            continue;
        }
        Segment segment{id, QFileInfo(SegmentPath(id)).size()};
        if (id != acked_.segment)
            acked_ = segments_.empty() ? OutboxPosition{id, 0} : acked_;
        const qint64 ackedOffset = id == acked_.segment ? acked_.offset : 0;
        qint64 at = 0;
        while (at < segment.size) {
            const OutboxRead read = ReadSegment(segment, at, 4096);
            for (const OutboxFrame& frame : read.frames) {
                highest = std::max(highest, frame.entry.seq);
                if (frame.end > ackedOffset)
                    ++pending_;
            }
            if (read.frames.isEmpty())
                break;
            at = read.end;
        }
        segments_.push_back(segment);
    }
    nextSeq_ = highest + 1;

    // This run writes a segment of its own: what earlier runs left stays as it was.
    const std::uint64_t id = (segments_.empty() ? acked_.segment : segments_.back().id) + 1;
    active_ = std::make_unique<QFile>(SegmentPath(id));
    if (!active_->open(SegmentMode)) {
        problems_ << TelemetryTexts::OutboxUnwritable().arg(folder_);
        appendFailed_ = true;
    }
    if (segments_.empty())
        acked_ = {id, 0};
    segments_.push_back({id, 0});
    read_ = acked_;
    RemoveAcknowledgedSegments();
    stateDirty_ = true;
    SaveState();
    return TakeProblems();
}

bool Outbox::Append(OutboxEntry& entry)
{
    entry.seq = nextSeq_++;
    if (active_ && active_->isOpen() && segments_.back().size >= limits_.segmentBytes) {
        const std::uint64_t id = segments_.back().id + 1;
        active_ = std::make_unique<QFile>(SegmentPath(id));
        if (active_->open(SegmentMode))
            segments_.push_back({id, 0});
    }
    const QByteArray frame = EncodeOutboxFrame(entry);
    const bool written = active_ && active_->isOpen() && active_->write(frame) == frame.size();
    if (!written) {
        // What part of the frame the disk took is cut off again, or the next
        // frame would start inside it.
        if (active_ && active_->isOpen())
            active_->resize(segments_.back().size);
        if (!appendFailed_)
            problems_ << TelemetryTexts::OutboxUnwritable().arg(folder_);
        appendFailed_ = true;
        ++dropped_;
        doneSeq_ = std::max(doneSeq_, entry.seq);
        stateDirty_ = true;
        return false;
    }
    appendFailed_ = false;
    const OutboxPosition start{segments_.back().id, segments_.back().size};
    segments_.back().size += frame.size();
    recent_.push_back({start, {entry, {start.segment, segments_.back().size}}});
    if (recent_.size() > RecentEntries)
        recent_.pop_front();
    ++pending_;
    while (Bytes() > limits_.maxBytes && segments_.size() > 1)
        DropOldestSegment();
    return true;
}

QList<OutboxItem> Outbox::Take(int count)
{
    QList<OutboxItem> items;
    if (read_ < acked_)
        read_ = acked_;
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
        const OutboxRead read = ReadSegment(segment, read_.offset, count - int(items.size()));
        for (const OutboxFrame& frame : read.frames)
            items.push_back({frame.entry, {segment.id, frame.end}});
        read_.offset = read.end;
        if (read.frames.isEmpty() && !read.damagedAt)
            break;
    }
    return items;
}

const OutboxItem* Outbox::Recent(const OutboxPosition& at) const
{
    const auto found = std::lower_bound(recent_.begin(), recent_.end(), at,
                                        [](const auto& recent, const OutboxPosition& p) { return recent.first < p; });
    return found != recent_.end() && found->first == at ? &found->second : nullptr;
}

void Outbox::Rewind()
{
    read_ = acked_;
}

void Outbox::Acknowledge(const OutboxPosition& end, std::uint64_t seq)
{
    if (end <= acked_)
        return;
    acked_ = end;
    while (!recent_.empty() && recent_.front().second.end <= acked_)
        recent_.pop_front();
    if (pending_ > 0)
        --pending_;
    doneSeq_ = std::max(doneSeq_, seq);
    stateDirty_ = true;
    RemoveAcknowledgedSegments();
}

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

void Outbox::DropOldestSegment()
{
    Segment& oldest = segments_.front();
    qint64 at = oldest.id == acked_.segment ? acked_.offset : 0;
    while (at < oldest.size) {
        const OutboxRead read = ReadSegment(oldest, at, 4096);
        for (const OutboxFrame& frame : read.frames) {
            ++dropped_;
            doneSeq_ = std::max(doneSeq_, frame.entry.seq);
            if (pending_ > 0)
                --pending_;
        }
        if (read.frames.isEmpty())
            break;
        at = read.end;
    }
    QFile::remove(SegmentPath(oldest.id));
    segments_.erase(segments_.begin());
    acked_ = std::max(acked_, OutboxPosition{segments_.front().id, 0});
    stateDirty_ = true;
}

void Outbox::Trim(std::int64_t nowMs)
{
    const std::int64_t oldest = nowMs - limits_.maxAgeMs;
    for (;;) {
        RemoveAcknowledgedSegments();
        Segment& segment = segments_[IndexOf(acked_.segment)];
        const OutboxRead read = ReadSegment(segment, acked_.offset, 256);
        bool fresh = false;
        for (const OutboxFrame& frame : read.frames) {
            if (frame.entry.createdMs >= oldest) {
                fresh = true;
                break;
            }
            acked_ = {segment.id, frame.end};
            ++dropped_;
            doneSeq_ = std::max(doneSeq_, frame.entry.seq);
            if (pending_ > 0)
                --pending_;
            stateDirty_ = true;
        }
        if (fresh || read.frames.isEmpty())
            break;
    }
}

void Outbox::SaveState()
{
    if (!stateDirty_)
        return;
    const QByteArray state =
        QStringLiteral("1 %1 %2 %3 %4\n").arg(acked_.segment).arg(acked_.offset).arg(doneSeq_).arg(dropped_).toLatin1();
    if (!WriteWholeFile(StatePath(), state))
        stateDirty_ = false;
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
