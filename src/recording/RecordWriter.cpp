/*
 * Writes polls to readings files on a thread of its own, so the caller of Enqueue does not wait
 * for the disk. Enqueue puts samples in a queue under the mutex; Run takes the whole queue, writes
 * it unlocked and syncs from time to time. The sink, path_ and dirty_ belong to the worker, while
 * the queue, the end flags and shownPath_ are shared under the mutex. Finish lets the queue drain;
 * a failure drops it.
 */
#include "recording/RecordWriter.h"

#include "recording/CsvLine.h"
#include "recording/RecordFiles.h"

#include <QDir>

namespace {

// Names taken within one second before giving up.
constexpr int NameAttempts = 100;

} // namespace

RecordWriter::RecordWriter(QString folder, QDateTime started, SinkFactory sinks, FailureHandler failed,
                           FileHandler fileStarted, WriterLimits limits)
    : folder_(std::move(folder)), started_(std::move(started)), sinks_(std::move(sinks)),
      failed_(std::move(failed)), fileStarted_(std::move(fileStarted)), limits_(limits), shownPath_(folder_)
{
    // Started in the body, when all members have been initialized.
    thread_ = std::thread([this] { Run(); });
}

RecordWriter::~RecordWriter()
{
    // The join waits until the queued lines are written, so a handler running on the worker must
    // not destroy the writer: a thread cannot join itself.
    Finish();
    thread_.join();
}

bool RecordWriter::Enqueue(PollSample sample)
{
    RecordFailure full;
    {
        const std::lock_guard lock(mutex_);
        if (ended_ || finish_)
            return false;
        if (queue_.size() < limits_.maxQueued) {
            queue_.push_back(std::move(sample));
            wake_.notify_one();
            return true;
        }
        // The disk has not taken a line for this long: end here rather than wait for it.
        ended_ = true;
        queue_.clear();
        full = {shownPath_, {WriteProblem::TooSlow, {}}};
        wake_.notify_one();
    }
    // Called on the caller's thread with the mutex released, so the handler may call Finish or
    // Finished without locking up.
    failed_(full);
    return false;
}

void RecordWriter::Finish()
{
    const std::lock_guard lock(mutex_);
    finish_ = true;
    wake_.notify_one();
}

// True only after the worker has closed its file.
bool RecordWriter::Finished() const
{
    const std::lock_guard lock(mutex_);
    return finished_;
}

void RecordWriter::Run()
{
    auto lastSync = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (true) {
        const auto syncDue = lastSync + limits_.syncEvery;
        wake_.wait_until(lock, syncDue, [this] { return ended_ || finish_ || !queue_.empty(); });
        if (ended_)
            break;
        std::deque<PollSample> batch;
        batch.swap(queue_);
        // Read under the same lock as the queue. If Finish comes during the writing below, this
        // stays false and another turn makes the last sync.
        const bool finishing = finish_;
        lock.unlock();

        bool ok = true;
        for (const PollSample& sample : batch) {
            ok = WriteOne(sample);
            if (!ok)
                break;
        }
        const auto now = std::chrono::steady_clock::now();
        // An empty batch gets here too, when the wait times out, so lines written earlier are
        // synced even if no new poll comes.
        if (ok && dirty_ && (finishing || now >= syncDue)) {
            const WriteResult synced = sink_->Sync();
            if (synced) {
                dirty_ = false;
                lastSync = now;
            } else {
                Fail({path_, synced});
                ok = false;
            }
        } else if (!dirty_) {
            lastSync = now;
        }

        lock.lock();
        if (!ok || (finishing && queue_.empty()))
            break;
    }
    lock.unlock();
    if (sink_)
        sink_->Close();
    lock.lock();
    finished_ = true;
}

bool RecordWriter::WriteOne(const PollSample& sample)
{
    const QByteArray line = CsvLine(sample);
    const QDate day = sample.time.date();
    if (!sink_) {
        // The first file is named by the start of recording, later ones by the sample that opens
        // them.
        if (!StartFile(started_, day))
            return false;
    } else if (day != fileDate_ || sink_->Size() + line.size() > limits_.maxFileBytes) {
        // A new day or a full file starts the next one. With a limit of 1000 and 900 bytes
        // written, a line of 100 still fits and one of 101 does not.
        if (!StartFile(sample.time, day))
            return false;
    }
    const WriteResult written = sink_->Append(line);
    if (!written) {
        Fail({path_, written});
        return false;
    }
    dirty_ = true;
    return true;
}

bool RecordWriter::StartFile(const QDateTime& named, const QDate& day)
{
    if (sink_) {
        // Synced before closing, since later syncs reach only the new file.
        const WriteResult synced = dirty_ ? sink_->Sync() : WriteResult{};
        sink_->Close();
        if (!synced) {
            Fail({path_, synced});
            return false;
        }
        dirty_ = false;
    } else {
        sink_ = sinks_();
    }
    WriteResult created;
    for (int attempt = 1; attempt <= NameAttempts; ++attempt) {
        const QString name = RecordFileName(named, attempt, limits_.station);
        path_ = QDir(folder_).filePath(name);
        created = sink_->Create(folder_, name);
        // Only a taken name is worth another attempt; after the last one, Exists itself is
        // reported as the failure.
        if (created.problem != WriteProblem::Exists)
            break;
    }
    if (!created) {
        Fail({path_, created});
        return false;
    }
    // A file is there with its header on the disk, or not at all.
    WriteResult header = sink_->Append(CsvHeader());
    if (header)
        header = sink_->Sync();
    if (!header) {
        sink_->Remove();
        // Dropped so that Run does not close it again; the failure names the folder, as the file
        // was taken away.
        sink_.reset();
        Fail({folder_, header});
        return false;
    }
    {
        // Enqueue reads shownPath_ from another thread, path_ is the worker's own.
        const std::lock_guard lock(mutex_);
        shownPath_ = path_;
    }
    // The sample's day, not the one in the name: a recording started before midnight and first
    // polled after it does not change files at the second line.
    fileDate_ = day;
    dirty_ = false;
    if (fileStarted_)
        fileStarted_(path_);
    return true;
}

void RecordWriter::Fail(RecordFailure failure)
{
    {
        const std::lock_guard lock(mutex_);
        // The first failure wins, here or in Enqueue, so failed_ is called at most once.
        if (ended_)
            return;
        ended_ = true;
        queue_.clear();
    }
    failed_(failure);
}
