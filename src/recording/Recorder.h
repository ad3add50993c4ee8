#pragma once

#include "recording/PollSample.h"
#include "recording/RecordWriter.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The recording as the status bar's toggle sees it: on, off, and the one
// message when a write fails. Lives on the window thread; the writing
// itself happens on the writer's thread.
class Recorder : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    // folder: where the readings files go (RecordsFolder of the settings folder);
    // clock: the local time, which names the file of a recording.
    explicit Recorder(QString folder, SinkFactory sinks = MakeFileSink, WriterLimits limits = {},
                      Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);
    // Waits until every poll handed over is written.
    ~Recorder() override;

    bool Recording() const { return writer_ != nullptr; }
    // The file being written, empty before the first poll of a recording.
    QString CurrentFile() const { return file_; }

    void Start();
    void Stop();
    // One poll; nothing happens while not recording.
    void Record(const PollSample& sample);

signals:
    // Writing failed and recording has ended; message names the file and the reason.
    void failed(const QString& message);
    // A readings file was started (the first poll, midnight, a full file).
    void fileStarted(const QString& path);

private:
    void OnFailure(const RecordFailure& failure);
    void Retire();
    void Reap();

    const QString folder_;
    const SinkFactory sinks_;
    const WriterLimits limits_;
    const Clock clock_;
    std::unique_ptr<RecordWriter> writer_;
    // Writers asked to finish whose threads may still be writing: joined only
    // once done, so that stopping never waits for the disk.
    std::vector<std::unique_ptr<RecordWriter>> retiring_;
    bool reapPending_ = false;
    QString file_;
    int generation_ = 0; // the recording a report from a writer belongs to
};
