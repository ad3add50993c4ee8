/*
 * Thin wrappers over the system calls that write a file, each returning 0 or the errno of its
 * failure. Their results pass through Told, so a watcher learns of a call as the caller gets its
 * code.
 */
#include "files/FileSteps.h"

#include "files/SyscallWatch.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Takes errno by value, so whatever the report does cannot change the code returned.
int Told(Syscall call, int fd, int code, const QByteArray& path = {})
{
    ReportSyscall({call, fd, code, path});
    return code;
}

} // namespace

int CreateNewFile(const QByteArray& path, int& fd, unsigned mode)
{
    // O_EXCL makes an existing file fail with EEXIST instead of being opened.
    fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    return Told(Syscall::Open, fd, fd < 0 ? errno : 0, path);
}

int OpenToAppend(const QByteArray& path, int& fd)
{
    fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return Told(Syscall::Open, fd, fd < 0 ? errno : 0, path);
}

int WriteAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    auto left = static_cast<std::size_t>(bytes.size());
    // A write may take only part: of 10 bytes, 4 go first, then the loop offers the other 6. Empty
    // input makes no call and returns 0.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Told(Syscall::Write, fd, errno);
        // No progress without an errno counts as a full disk; trying again could loop forever.
        if (n == 0)
            return Told(Syscall::Write, fd, ENOSPC);
        Told(Syscall::Write, fd, 0);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncData(int fd)
{
    return Told(Syscall::DataSync, fd, ::fdatasync(fd) == 0 ? 0 : errno);
}

int TruncateFile(int fd, qint64 size)
{
    return Told(Syscall::Truncate, fd, ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno);
}

int CloseFile(int fd)
{
    // Linux frees the descriptor even when close reports EINTR: never retried.
    return Told(Syscall::Close, fd, ::close(fd) == 0 ? 0 : errno);
}

int RenameFile(const QByteArray& from, const QByteArray& to)
{
    // A rename has no descriptor, hence -1; the path told is the new name.
    return Told(Syscall::Rename, -1, std::rename(from.constData(), to.constData()) == 0 ? 0 : errno, to);
}

int SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Told(Syscall::FolderSync, fd, errno, folder);
    // Some file systems cannot sync a folder at all; nothing is lost by that.
    const int synced = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return Told(Syscall::FolderSync, fd, synced, folder);
}
