/*
 * Runs each recording through a RecordWriter of its own, which gets the polls until a stop or a
 * failure. The writer's reports are posted to this object's thread and count only while they carry
 * the current generation number. A writer that takes no more polls moves to a retiring list, which
 * a timer looks through until the threads there have ended.
 */
#include "recording/Recorder.h"

#include "texts/RecordingTexts.h"

#include <QDir>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>

namespace {

// How often finished writers are looked for while some are still writing.
constexpr int ReapEveryMs = 200;

} // namespace

Recorder::Recorder(QString folder, SinkFactory sinks, WriterLimits limits, Clock clock, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), sinks_(std::move(sinks)), limits_(limits), clock_(std::move(clock))
{
}

Recorder::~Recorder()
{
    // Destroying a writer joins its thread, so no callback can reach this object once its members
    // are gone.
    writer_.reset();
    retiring_.clear();
}

void Recorder::Start()
{
    if (writer_)
        return;
    const int generation = ++generation_;
    file_.clear();
    // Reports come from the writer's thread; they are handled here on the window thread.
    writer_ = std::make_unique<RecordWriter>(
        folder_, clock_(), sinks_,
        [this, generation](const RecordFailure& failure) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, failure] {
                    // A report can still be queued when its recording stops or a new one starts;
                    // its older number drops it.
                    if (generation == generation_)
                        OnFailure(failure);
                },
                Qt::QueuedConnection);
        },
        [this, generation](const QString& path) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, path] {
                    if (generation == generation_ && writer_) {
                        file_ = path;
                        emit fileStarted(path);
                    }
                },
                Qt::QueuedConnection);
        },
        limits_);
}

void Recorder::Stop()
{
    if (!writer_)
        return;
    ++generation_;
    Retire();
}

void Recorder::Record(const PollSample& sample)
{
    if (writer_)
        writer_->Enqueue(sample);
}

void Recorder::OnFailure(const RecordFailure& failure)
{
    ++generation_;
    Retire();
    emit failed(RecordingTexts::WriteFailed().arg(QDir::toNativeSeparators(failure.path), ProblemText(failure.result)));
}

void Recorder::Retire()
{
    writer_->Finish();
    retiring_.push_back(std::move(writer_));
    Reap();
}

void Recorder::Reap()
{
    // Erasing joins the thread, so only finished writers go; the rest wait for the next look, and
    // one pending timer serves them all.
    std::erase_if(retiring_, [](const std::unique_ptr<RecordWriter>& w) { return w->Finished(); });
    if (retiring_.empty() || reapPending_)
        return;
    reapPending_ = true;
    QTimer::singleShot(ReapEveryMs, this, [this] {
        reapPending_ = false;
        Reap();
    });
}
