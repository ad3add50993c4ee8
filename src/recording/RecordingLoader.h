#pragma once

#include "recording/RecordingFile.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// Reads a readings file on a thread of its own, so that the window stays
// responsive over a file of a hundred megabytes. Reports arrive on the
// thread the loader lives on.
class RecordingLoader : public QObject {
    Q_OBJECT

public:
    explicit RecordingLoader(QString path, QObject* parent = nullptr);
    // Stops the reading and waits for its thread.
    ~RecordingLoader() override;

    void Start();
    const QString& Path() const { return path_; }

signals:
    // Parts of a thousand of the file read, each value once.
    void progress(int permille);
    void loaded(std::shared_ptr<const RecordedReadings> readings);
    void failed(const QString& problem);

private:
    const QString path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
