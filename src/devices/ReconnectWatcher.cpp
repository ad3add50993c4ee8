#include "devices/ReconnectWatcher.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString NearestExistingFolder(QString folder)
{
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

ReconnectWatcher::ReconnectWatcher(QObject* parent) : QObject(parent)
{
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMs);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ReconnectWatcher::Changed);
    connect(&retry_, &QTimer::timeout, this, &ReconnectWatcher::Look);
}

void ReconnectWatcher::Watch(const QString& path)
{
    path_ = QFileInfo(path).absoluteFilePath();
    retriesLeft_ = Retries;
    Rearm();
    Look();
}

void ReconnectWatcher::Stop()
{
    const bool waited = Waiting();
    path_.clear();
    retry_.stop();
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    if (waited)
        emit Ended();
}

void ReconnectWatcher::Rearm()
{
    QStringList wanted{NearestExistingFolder(QFileInfo(path_).absolutePath())};
    wanted.removeAll(QString());
    const QStringList watched = watcher_.directories();
    for (const QString& folder : watched) {
        if (!wanted.contains(folder))
            watcher_.removePath(folder);
    }
    for (const QString& folder : wanted) {
        if (!watched.contains(folder))
            watcher_.addPath(folder);
    }
}

void ReconnectWatcher::Changed()
{
    if (!Waiting())
        return;
    // A folder on the way may have come or gone.
    Rearm();
    retriesLeft_ = Retries;
    Look();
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
