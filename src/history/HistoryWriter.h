#pragma once

#include "history/HistoryDatabase.h"
#include "history/HistoryEntry.h"
#include "history/HistoryKey.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

class HistoryWorker;

// Writes history rows on a thread of its own, so that a commit's flush to the
// disk never delays a poll. Rows that cannot be written stay in memory, in
// order, and are tried again every retryMs and with every new row; the
// console is told once when the file stops taking rows and once when it
// takes them again. Without its key (key.problem says why) the file takes no
// rows at all: they wait in memory.
class HistoryWriter : public QObject {
    Q_OBJECT

public:
    HistoryWriter(QString path, HistoryKey key, int retryMs = 5000, QObject* parent = nullptr);
    ~HistoryWriter() override; // tries the rows still waiting once more

    void Add(const WriteEntry& entry);
    void Add(const LoginEntry& entry);
    void Add(const AlarmEntry& entry);
    // A certificate's row, after every row waiting before it; done runs on
    // this object's thread with the row's id and the head that includes it,
    // or why it could not be kept (then no certificate may name it).
    using Recorded = std::function<void(const HistoryDatabase::Recorded&)>;
    void Record(const ReportEntry& entry, Recorded done);

    const QString& Path() const { return path_; }
    // Rows not yet in the file, as last reported by the writer's thread.
    qsizetype Pending() const { return pending_; }
    // Why the file takes no rows now; empty while it does.
    const QString& Problem() const { return problem_; }

signals:
    void Failed(const QString& message);  // the file stopped taking rows: why
    void Recovered(const QString& message); // it takes them again
    void Written(); // rows reached the file
    void HeadChanged(const QByteArray& head); // the head beside the file once rows reached it, in its text form
    void PendingChanged();

private:
    QString path_;
    QThread thread_;
    HistoryWorker* worker_;
    qsizetype pending_ = 0;
    QString problem_;
};
