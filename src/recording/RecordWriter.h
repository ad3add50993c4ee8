#pragma once

#include "recording/PollSample.h"
#include "recording/RecordSink.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

struct WriterLimits {
    std::int64_t maxFileBytes = 100LL * 1024 * 1024; // a file that would grow past this starts a new one
    std::size_t maxQueued = 4096;                    // polls waiting for the disk; beyond, the disk is too slow
    std::chrono::milliseconds syncEvery{1000};       // what was written is made durable this often
    std::optional<std::uint8_t> station;             // a station of the bus: files of its own (RecordFileName)
};

// Where and why writing ended.
struct RecordFailure {
    QString path; // the file, or the folder when no file could be made
    WriteResult result;
};

using SinkFactory = std::function<std::unique_ptr<RecordSink>()>;
// Called once when writing has ended on a failure: on the worker thread, or on
// the thread of Enqueue when the queue is full.
using FailureHandler = std::function<void(const RecordFailure&)>;
// Called on the worker thread when a file has been started.
using FileHandler = std::function<void(const QString& path)>;

// Writes polls into readings files on a thread of its own, so that a slow or
// full disk never holds up a poll: Enqueue only puts the poll in a bounded
// queue. Lines are written as they come (a reader tailing the file sees them
// at once) and made durable once a second. The first file, named by the
// moment recording started, is created at the first poll with its header;
// a new one, named by its first poll, starts at local midnight and before a
// file would pass maxFileBytes. The first failed write ends writing: the
// file is left ending with its last whole line and nothing more is written;
// a file whose header cannot be written is taken away again.
class RecordWriter {
public:
    RecordWriter(QString folder, QDateTime started, SinkFactory sinks, FailureHandler failed,
                 FileHandler fileStarted = {}, WriterLimits limits = {});
    // Writes what is queued, makes it durable and waits for the thread.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // False once writing has ended; a full queue ends it (reported as TooSlow).
    bool Enqueue(PollSample sample);
    // Asks the thread to finish what is queued and end, without waiting for it.
    void Finish();
    // True once the thread has nothing more to do.
    bool Finished() const;

private:
    void Run();
    bool WriteOne(const PollSample& sample);
    bool StartFile(const QDateTime& named, const QDate& day);
    void Fail(RecordFailure failure);

    const QString folder_;
    const QDateTime started_;
    const SinkFactory sinks_;
    const FailureHandler failed_;
    const FileHandler fileStarted_;
    const WriterLimits limits_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<PollSample> queue_;
    QString shownPath_; // the file being written, for a failure found by Enqueue
    bool finish_ = false;
    bool ended_ = false;    // failed: nothing more is taken or reported
    bool finished_ = false; // the thread is done

    // Worker thread only.
    std::unique_ptr<RecordSink> sink_;
    QString path_;
    QDate fileDate_;
    bool dirty_ = false;

    std::thread thread_;
};
