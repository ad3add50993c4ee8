// Who holds a port: a lock file's first line and a process's comm, as read
// from the lock folders and /proc. Input: one byte, the length of the lock
// file's bytes, then those bytes, then comm's (its first 16 in /proc, as the
// kernel's). The pid read is a plain
// decimal in range, the name one printable line, and the holder found is the
// lock file's process exactly when it names the one process there is.

#include "Check.h"

#include "devices/PortHolders.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 Present = 1234;
const QString Device = QStringLiteral("/dev/vx-fuzz-absent");

struct Tree {
    QString root;
    Tree()
    {
        const QByteArray base =
            qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
        QByteArray pattern = base + "/vx-fuzz-holders-XXXXXX";
        VX_CHECK(mkdtemp(pattern.data()) != nullptr);
        root = QString::fromLocal8Bit(pattern);
        VX_CHECK(QDir(root).mkpath(QStringLiteral("proc/%1/fd").arg(Present)) && QDir(root).mkpath("lock"));
    }
    ~Tree() { QDir(root).removeRecursively(); }
};

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    VX_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Tree tree;
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QByteArray lock = rest.left(data[0]);
    const QByteArray comm = rest.mid(data[0]);

    const std::optional<qint64> pid = LockFilePid(lock);
    if (pid) {
        VX_CHECK(*pid > 0 && *pid <= INT_MAX);
        const qsizetype end = lock.indexOf('\n');
        const QByteArray line = lock.left(end < 0 ? lock.size() : end).trimmed();
        QByteArray digits = line;
        while (digits.size() > 1 && digits.startsWith('0'))
            digits.remove(0, 1);
        VX_CHECK(digits == QByteArray::number(*pid));
    }
    const QString name = ProgramName(comm);
    VX_CHECK(name == name.trimmed() && !name.contains(u'\n'));
    for (const QChar c : name)
        VX_CHECK(c.isPrint());

    Write(QDir(tree.root).filePath("lock/" + LockFileName(Device)), lock);
    // The kernel's comm is 15 bytes at most and a line end.
    const QByteArray kernelComm = comm.left(16);
    Write(QDir(tree.root).filePath(QStringLiteral("proc/%1/comm").arg(Present)), kernelComm);
    HolderSources sources;
    sources.proc = QDir(tree.root).filePath("proc");
    sources.lockFolders = {QDir(tree.root).filePath("lock")};
    sources.self = 1;
    const QList<PortHolder> holders = FindPortHolders(Device, sources);
    if (pid == Present && !ProgramName(kernelComm).isEmpty()) {
        const QList<PortHolder> expected{{Present, ProgramName(kernelComm)}};
        VX_CHECK(holders == expected);
    } else
        VX_CHECK(holders.isEmpty());
    return 0;
}
