#include "devices/PortHolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <climits>

namespace {

// Ample for a lock file's first line and for comm, at most 16 bytes.
constexpr qint64 ReadAtMost = 256;

QByteArray Head(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(ReadAtMost) : QByteArray();
}

bool AllDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

QString LinkTarget(const QString& path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length > 0 && length < ssize_t(sizeof target) ? QFile::decodeName(QByteArray(target, int(length)))
                                                         : QString();
}

// The holder pid names, when it still runs.
std::optional<PortHolder> Running(qint64 pid, const HolderSources& sources)
{
    const QString program = ProgramName(Head(QStringLiteral("%1/%2/comm").arg(sources.proc).arg(pid)));
    if (program.isEmpty())
        return std::nullopt;
    return PortHolder{pid, program};
}

// The live holders lock files name; none when no lock file names a live
// process. This process may be one: the lock is then its own, and no one else's.
std::optional<QList<PortHolder>> FromLockFiles(const QString& device, qint64 self,
                                               const HolderSources& sources)
{
    std::optional<QList<PortHolder>> holders;
    const QString name = LockFileName(device);
    for (const QString& folder : sources.lockFolders) {
        const std::optional<qint64> pid = LockFilePid(Head(QDir(folder).filePath(name)));
        const std::optional<PortHolder> holder = pid ? Running(*pid, sources) : std::nullopt;
        if (!holder)
            continue;
        if (!holders)
            holders.emplace();
        if (*pid != self && !holders->contains(*holder))
            *holders << *holder;
    }
    return holders;
}

QList<PortHolder> FromOpenFiles(const QString& device, qint64 self, const HolderSources& sources)
{
    QList<PortHolder> holders;
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return holders;
    const QDir proc(sources.proc);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const qint64 pid = entry.toLongLong();
        if (!AllDigits(entry.toLatin1()) || pid == self)
            continue;
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (LinkTarget(fds.filePath(fd)) != target)
                continue;
            if (const std::optional<PortHolder> holder = Running(pid, sources))
                holders << *holder;
            break;
        }
    }
    return holders;
}

} // namespace

QList<PortHolder> FindPortHolders(const QString& device, const HolderSources& sources)
{
    const qint64 self = sources.self ? sources.self : qint64(::getpid());
    std::optional<QList<PortHolder>> locked = FromLockFiles(device, self, sources);
    return locked ? *locked : FromOpenFiles(device, self, sources);
}

QString LockFileName(const QString& device)
{
    const QString dev = QStringLiteral("/dev/");
    QString name = device.startsWith(dev) ? device.mid(dev.size()) : device;
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

std::optional<qint64> LockFilePid(QByteArrayView content)
{
    const qsizetype end = content.indexOf('\n');
    const QByteArrayView line = content.first(end < 0 ? content.size() : end).trimmed();
    // Ten digits at most: a pid is below 2^22 on Linux, and more would overflow.
    if (!AllDigits(line) || line.size() > 10)
        return std::nullopt;
    const qint64 pid = QByteArray(line.data(), line.size()).toLongLong();
    if (pid <= 0 || pid > INT_MAX)
        return std::nullopt;
    return pid;
}

QString ProgramName(QByteArrayView comm)
{
    const qsizetype end = comm.indexOf('\n');
    QString name = QString::fromUtf8(comm.first(end < 0 ? comm.size() : end));
    // A program may name itself anything; what is shown stays on one line.
    for (QChar& c : name) {
        if (!c.isPrint())
            c = u'?';
    }
    return name.trimmed();
}
