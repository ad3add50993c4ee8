#include "files/FileSteps.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int CreateNewFile(const QByteArray& path, int& fd, unsigned mode)
{
    fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    return fd < 0 ? errno : 0;
}

int WriteAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncData(int fd)
{
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

int CloseFile(int fd)
{
    // Linux frees the descriptor even when close reports EINTR: never retried.
    return ::close(fd) == 0 ? 0 : errno;
}

int SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Some file systems cannot sync a folder at all; nothing is lost by that.
    const int synced = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return synced;
}
