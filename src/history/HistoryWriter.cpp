/*
 * Passes history rows from the caller's thread to a worker object that lives on thread_ and owns
 * the database connection and the lists of waiting rows. Calls reach the worker as queued events
 * and its signals come back the same way, so neither side needs a lock. An added row joins its
 * list and starts a flush of what waits; a failed flush keeps the lists, closes the file and
 * starts the retry timer. A report is not kept for later: its caller gets the row or the fault.
 */
#include "history/HistoryWriter.h"

#include "history/HistoryDatabase.h"
#include "texts/HistoryTexts.h"

#include <QList>
#include <QTimer>

#include <optional>

// Lives on the writer's thread, with the one connection it uses.
class HistoryWorker : public QObject {
    Q_OBJECT

public:
    // The timer is a child of the worker, so moveToThread takes it along and its timeout runs
    // Flush on the writer's thread.
    HistoryWorker(QString path, HistoryKey key, int retryMs)
        : path_(std::move(path)), key_(std::move(key)), retry_(this)
    {
        retry_.setInterval(retryMs);
        retry_.setSingleShot(true);
        connect(&retry_, &QTimer::timeout, this, &HistoryWorker::Flush);
    }

    void Add(const WriteEntry& entry)
    {
        writes_.append(entry);
        Flush();
    }

    void Add(const LoginEntry& entry)
    {
        logins_.append(entry);
        Flush();
    }
    void Add(const AlarmEntry& entry)
    {
        alarms_.append(entry);
        Flush();
    }

    // Tries to store the three lists in one Append and clears them only when it reports no fault.
    // With nothing waiting it returns without opening the file or emitting a signal.
    void Flush()
    {
        if (writes_.isEmpty() && logins_.isEmpty() && alarms_.isEmpty())
            return;
        std::optional<HistoryFault> fault;
        if (!key_.secret) {
            fault = HistoryFault{HistoryFault::Kind::NoKey, key_.problem};
        } else if (!open_) {
            fault = database_.OpenForWriting(path_, *key_.secret);
            open_ = !fault;
        }
        if (!fault)
            fault = database_.Append(writes_, logins_, alarms_);
        if (fault) {
            fault = OnItsDisk(*fault, path_);
            fault_ = fault;
            // The next try opens the file afresh: it may have been mended or replaced.
            database_.Close();
            open_ = false;
            emit PendingChanged(writes_.size() + logins_.size() + alarms_.size());
            // Failed goes out only for the first failure in a row; failing_ stays set until a
            // flush succeeds, so five failed tries give one message but five PendingChanged.
            if (!failing_)
                emit Failed(HistoryTexts::NotWritable().arg(path_, fault->reason));
            failing_ = true;
            retry_.start();
            return;
        }
        // Counted before the lists are emptied, because Recovered reports it: two writes and one
        // alarm give 3.
        const qsizetype written = writes_.size() + logins_.size() + alarms_.size();
        writes_.clear();
        logins_.clear();
        alarms_.clear();
        emit PendingChanged(0);
        if (const std::optional<QByteArray> head = database_.HeadText())
            emit HeadChanged(*head);
        if (failing_)
            emit Recovered(HistoryTexts::WritableAgain().arg(written));
        failing_ = false;
        emit Written();
    }

    // Flushes first so that the report's row follows the rows added before it. If rows still wait,
    // that flush has just failed and fault_ holds its reason, so the report is refused.
    HistoryDatabase::Recorded Record(const ReportEntry& entry)
    {
        Flush();
        HistoryDatabase::Recorded recorded;
        if (!writes_.isEmpty() || !logins_.isEmpty() || !alarms_.isEmpty()) {
            recorded.fault = fault_;
            return recorded;
        }
        if (!key_.secret) {
            recorded.fault = HistoryFault{HistoryFault::Kind::NoKey, key_.problem};
            return recorded;
        }
        // Flush returns early when no rows wait, so a report may be the first to open the file.
        if (!open_) {
            recorded.fault = database_.OpenForWriting(path_, *key_.secret);
            open_ = !recorded.fault;
        }
        if (!recorded.fault)
            recorded = database_.AppendReport(entry);
        if (!recorded.fault)
            emit HeadChanged(recorded.head);
        if (recorded.fault) {
            recorded.fault = OnItsDisk(*recorded.fault, path_);
            database_.Close();
            open_ = false;
        }
        return recorded;
    }

    void Close()
    {
        retry_.stop();
        Flush();
        // A failed Flush starts the timer again, so it is stopped a second time.
        retry_.stop();
        database_.Close();
    }

signals:
    void Failed(const QString& message);
    void Recovered(const QString& message);
    void PendingChanged(qsizetype pending);
    void Written();
    void HeadChanged(const QByteArray& head);

private:
    QString path_;
    HistoryKey key_;
    HistoryDatabase database_;
    bool open_ = false;
    bool failing_ = false;
    std::optional<HistoryFault> fault_; // the last, while rows wait
    QList<WriteEntry> writes_;
    QList<LoginEntry> logins_;
    QList<AlarmEntry> alarms_;
    QTimer retry_;
};

HistoryWriter::HistoryWriter(QString path, HistoryKey key, int retryMs, QObject* parent)
    : QObject(parent), path_(std::move(path)), worker_(new HistoryWorker(path_, std::move(key), retryMs))
{
    // The worker was made without a parent, since Qt does not move an object that has one to
    // another thread; the thread's finished signal deletes it instead.
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    // With this as the context the lambda runs on this object's thread, where Problem() is read.
    connect(worker_, &HistoryWorker::Failed, this, [this](const QString& message) {
        problem_ = message;
        emit Failed(message);
    });
    connect(worker_, &HistoryWorker::Recovered, this, [this](const QString& message) {
        problem_.clear();
        emit Recovered(message);
    });
    connect(worker_, &HistoryWorker::Written, this, &HistoryWriter::Written);
    connect(worker_, &HistoryWorker::HeadChanged, this, &HistoryWriter::HeadChanged);
    connect(worker_, &HistoryWorker::PendingChanged, this, [this](qsizetype pending) {
        pending_ = pending;
        emit PendingChanged();
    });
    thread_.setObjectName(QStringLiteral("history"));
    thread_.start();
}

HistoryWriter::~HistoryWriter()
{
    // Blocks until the worker has flushed and closed; calls queued earlier run first. It must not
    // run on the writer's thread, where it would wait for itself.
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->Close(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void HistoryWriter::Add(const WriteEntry& entry)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, entry] { worker->Add(entry); }, Qt::QueuedConnection);
}

void HistoryWriter::Add(const LoginEntry& entry)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, entry] { worker->Add(entry); }, Qt::QueuedConnection);
}

void HistoryWriter::Record(const ReportEntry& entry, Recorded done)
{
    // The worker makes the row on its own thread, then posts the result back so that done runs on
    // this object's thread. The lambda is mutable so that done can be moved on into the second
    // call.
    QMetaObject::invokeMethod(
        worker_,
        [this, worker = worker_, entry, done = std::move(done)]() mutable {
            const HistoryDatabase::Recorded recorded = worker->Record(entry);
            QMetaObject::invokeMethod(this, [done = std::move(done), recorded] { done(recorded); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void HistoryWriter::Add(const AlarmEntry& entry)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, entry] { worker->Add(entry); }, Qt::QueuedConnection);
}

#include "HistoryWriter.moc"
