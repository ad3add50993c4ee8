#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Waits, almost without polling, for a vanished device path to lead to a file again:
// it watches the folder that holds the path and the FoldersAbove folders
// above it, as far as they exist, since udev removes an emptied
// /dev/serial/by-id and then /dev/serial, and makes them again one after the
// other. A link's target folder is not watched: a link left behind would
// otherwise take whatever pseudo-terminal next gets its old number. Each
// change that finds the path there raises Appeared; while the owner has not
// stopped it, a few more looks follow at RetryMs, for a node whose
// permissions udev sets a moment after creating it.
// The kernel drops change events when its queue overflows (a busy machine,
// many folders coming and going), and Qt does not say so: a slow sweep at
// SweepMs re-arms and looks once more where a folder or the path came
// without a change being told. A path that was there at the last sweep is
// not offered again, so a device that cannot be opened is not retried on.
// A network line has no path to watch: its peer is offered again and again,
// the pause doubling from RetryMs to BackOffMaxMs, until the owner stops.
class ReconnectWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int RetryMs = 250;
    static constexpr int Retries = 8;
    static constexpr int FoldersAbove = 2;
    static constexpr int SweepMs = 2000;
    static constexpr int BackOffMaxMs = 8000;

    explicit ReconnectWatcher(QObject* parent = nullptr);

    void Watch(const QString& path);
    void Stop();
    bool Waiting() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }
    // The folders watched now (for tests and the closing check).
    QStringList WatchedFolders() const { return watcher_.directories(); }

signals:
    void Appeared(const QString& path);
    // The wait is over: the port is open again, or the owner gave it up.
    void Ended();

private:
    void Changed(const QString& folder);
    void Rearm();
    void Look();
    void Sweep();
    void TryPeer();

    QFileSystemWatcher watcher_;
    QTimer retry_;
    QTimer sweep_;
    QTimer backOff_;
    QString path_;
    int retriesLeft_ = 0;
    bool presentAtSweep_ = false;
};
