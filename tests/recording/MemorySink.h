/*
 * Stands in for the disk when the record writer is tested. A MemoryDisk holds the files and the
 * faults a test sets up, and a MemorySink writes one file at a time into it through the RecordSink
 * interface. Several sinks can share one disk, which outlives them and is guarded by its own
 * mutex, because the test and the writer's thread both reach it.
 */
#pragma once

#include "recording/RecordSink.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>

// A file system in memory behind the writer's seam: it can fill up after a
// number of bytes, hold a write until released, or lose the open file.
class MemoryDisk {
public:
    std::int64_t capacity = -1; // bytes over all files; -1: no limit
    bool readOnly = false;

    QHash<QString, QByteArray> Files() const
    {
        const std::lock_guard lock(mutex);
        return files;
    }
    QStringList Names() const
    {
        const std::lock_guard lock(mutex);
        return order;
    }
    void HoldWrites()
    {
        const std::lock_guard lock(mutex);
        held = true;
    }
    void ReleaseWrites()
    {
        const std::lock_guard lock(mutex);
        held = false;
        released.notify_all();
    }
    // Leaves the name in the order list, so a test still sees it while the sink's next Append or
    // Sync reports FileRemoved.
    void Remove(const QString& name)
    {
        const std::lock_guard lock(mutex);
        files.remove(name);
    }

    mutable std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    QHash<QString, QByteArray> files;
    QStringList order;
    std::int64_t used = 0;
};

class MemorySink final : public RecordSink {
public:
    explicit MemorySink(MemoryDisk& disk) : disk_(disk) {}

    WriteResult Create(const QString&, const QString& fileName) override
    {
        const std::lock_guard lock(disk_.mutex);
        if (disk_.readOnly)
            return {WriteProblem::NotWritable, {}};
        if (disk_.files.contains(fileName))
            return {WriteProblem::Exists, {}};
        name_ = fileName;
        disk_.files.insert(fileName, {});
        disk_.order << fileName;
        return {};
    }
    WriteResult Append(const QByteArray& bytes) override
    {
        std::unique_lock lock(disk_.mutex);
        // Waiting gives up the mutex, so a test can still read Files or call ReleaseWrites while a
        // write is held.
        disk_.released.wait(lock, [this] { return !disk_.held; });
        if (!disk_.files.contains(name_))
            return {WriteProblem::FileRemoved, {}};
        // With a capacity of 100 and 90 bytes used, an append of 20 is refused whole and the count
        // stays at 90.
        if (disk_.capacity >= 0 && disk_.used + bytes.size() > disk_.capacity)
            return {WriteProblem::DiskFull, {}}; // all or nothing, as the file sink promises
        disk_.files[name_] += bytes;
        disk_.used += bytes.size();
        return {};
    }
    WriteResult Sync() override
    {
        const std::lock_guard lock(disk_.mutex);
        return disk_.files.contains(name_) ? WriteResult{} : WriteResult{WriteProblem::FileRemoved, {}};
    }
    void Close() override {}
    void Remove() override
    {
        const std::lock_guard lock(disk_.mutex);
        disk_.files.remove(name_);
        disk_.order.removeAll(name_);
    }
    std::int64_t Size() const override
    {
        const std::lock_guard lock(disk_.mutex);
        return disk_.files.value(name_).size();
    }

private:
    MemoryDisk& disk_;
    QString name_;
};
