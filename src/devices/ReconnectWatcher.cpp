#include "devices/ReconnectWatcher.h"

#include "transport/LineAddress.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The path's folder and the FoldersAbove folders above it, topmost first,
// and further up until one that exists.
QStringList FoldersOnTheWay(const QString& path)
{
    QStringList folders;
    QString folder = QFileInfo(path).absolutePath();
    for (int level = 0;; ++level) {
        folders.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if ((level >= ReconnectWatcher::FoldersAbove && QFileInfo(folder).isDir()) || parent == folder)
            return folders;
        folder = parent;
    }
}

} // namespace

ReconnectWatcher::ReconnectWatcher(QObject* parent) : QObject(parent)
{
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMs);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ReconnectWatcher::Changed);
    connect(&retry_, &QTimer::timeout, this, &ReconnectWatcher::Look);
    backOff_.setSingleShot(true);
    connect(&backOff_, &QTimer::timeout, this, &ReconnectWatcher::TryPeer);
    sweep_.setInterval(SweepMs);
    connect(&sweep_, &QTimer::timeout, this, &ReconnectWatcher::Sweep);
}

void ReconnectWatcher::Watch(const QString& path)
{
    if (LooksLikeNetworkAddress(path)) {
        path_ = path;
        backOff_.start(RetryMs);
        return;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    retriesLeft_ = Retries;
    presentAtSweep_ = QFileInfo::exists(path_);
    sweep_.start();
    Rearm();
    Look();
}

void ReconnectWatcher::Stop()
{
    const bool waited = Waiting();
    path_.clear();
    retry_.stop();
    sweep_.stop();
    backOff_.stop();
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    if (waited)
        emit Ended();
}

// Each folder is watched before the one below it is looked for, so a folder
// that comes or goes after its look raises a change in the one above it.
void ReconnectWatcher::Rearm()
{
    QStringList wanted;
    for (const QString& folder : FoldersOnTheWay(path_)) {
        if (!watcher_.directories().contains(folder) && !watcher_.addPath(folder))
            break;
        wanted << folder;
    }
    for (const QString& folder : watcher_.directories()) {
        if (!wanted.contains(folder))
            watcher_.removePath(folder);
    }
}

void ReconnectWatcher::Changed(const QString& folder)
{
    if (!Waiting())
        return;
    QStringList before = watcher_.directories();
    Rearm();
    QStringList after = watcher_.directories();
    before.sort();
    after.sort();
    // Above the path's own folder only a folder on the way that came or went
    // counts; the rest of /dev changes with every device.
    if (folder != QFileInfo(path_).absolutePath() && after == before)
        return;
    retriesLeft_ = Retries;
    Look();
}

void ReconnectWatcher::TryPeer()
{
    const int next = std::min(backOff_.interval() * 2, BackOffMaxMs);
    emit Appeared(path_);
    // The owner stops the watcher once the port is open again.
    if (Waiting())
        backOff_.start(next);
}

void ReconnectWatcher::Look()
{
    if (!Waiting() || !QFileInfo::exists(path_))
        return;
    emit Appeared(path_);
    // The owner stops the watcher once the port is open again.
    if (Waiting() && retriesLeft_-- > 0)
        retry_.start();
}

void ReconnectWatcher::Sweep()
{
    if (!Waiting())
        return;
    const bool present = QFileInfo::exists(path_);
    QStringList before = watcher_.directories();
    Rearm();
    QStringList after = watcher_.directories();
    before.sort();
    after.sort();
    const bool missed = after != before || (present && !presentAtSweep_);
    presentAtSweep_ = present;
    if (missed) {
        retriesLeft_ = Retries;
        Look();
    }
}
