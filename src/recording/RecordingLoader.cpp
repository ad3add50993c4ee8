/*
 * Reads the file on a worker thread and posts progress and the outcome as signals to the thread of
 * the loader. The progress callback also carries the stop flag back, so the destructor waits only
 * until the next piece is done.
 */
#include "recording/RecordingLoader.h"

#include <QMetaObject>

RecordingLoader::RecordingLoader(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

RecordingLoader::~RecordingLoader()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void RecordingLoader::Start()
{
    // The thread stays joinable after it has ended, so a loader reads its file once.
    if (thread_.joinable())
        return;
    // Reports go through the event loop of this object's thread; one posted
    // after the loader is gone is dropped with it.
    thread_ = std::thread([this] {
        int shown = -1;
        RecordingRead read = ReadRecordingFile(path_, [this, &shown](std::int64_t done, std::int64_t total) {
            const int permille =
                total > 0 ? static_cast<int>(std::min<std::int64_t>(1000, done * 1000 / total)) : 1000;
            if (permille != shown) {
                shown = permille;
                QMetaObject::invokeMethod(
                    this, [this, permille] { emit progress(permille); }, Qt::QueuedConnection);
            }
            return !stop_.load();
        });
        // A stopped read has no problem set; without this return its empty readings would be
        // reported as loaded.
        if (stop_)
            return;
        if (read.problem) {
            QMetaObject::invokeMethod(
                this, [this, problem = *read.problem] { emit failed(problem); }, Qt::QueuedConnection);
            return;
        }
        auto readings = std::make_shared<const RecordedReadings>(std::move(read.readings));
        QMetaObject::invokeMethod(
            this, [this, readings] { emit loaded(readings); }, Qt::QueuedConnection);
    });
}
