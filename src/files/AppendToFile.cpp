/*
 * Appends to a file in place: looks at what the path leads to, opens it, writes, syncs and closes,
 * and returns the first step that failed with its errno. Whether the file was there beforehand
 * decides both how a failed write is undone and whether the folder is synced.
 */
#include "files/AppendToFile.h"

#include "files/FileSteps.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<FileFault> AppendToFile(const QString& path, QByteArrayView bytes, QByteArrayView headerWhenNew)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    const bool existed = ::stat(name.constData(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode))
        return FileFault{FileStep::Resolve, EISDIR};
    // Nothing at the path, yet lstat finds an entry: a link without a target, which O_CREAT would
    // otherwise follow and create.
    struct stat link {};
    if (!existed && ::lstat(name.constData(), &link) == 0)
        return FileFault{FileStep::Resolve, ENOENT};
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return FileFault{FileStep::Open, errno};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        // Kept before close, which may overwrite errno.
        const int code = errno;
        ::close(fd);
        return FileFault{FileStep::Open, code};
    }
    QByteArray whole;
    if (opened.st_size == 0)
        whole.append(headerWhenNew.data(), headerWhenNew.size());
    whole.append(bytes.data(), bytes.size());
    if (const int code = WriteAll(fd, whole)) {
        if (existed)
            static_cast<void>(::ftruncate(fd, opened.st_size));
        ::close(fd);
        if (!existed)
            ::unlink(name.constData());
        return FileFault{FileStep::Write, code};
    }
    if (const int code = SyncData(fd)) {
        ::close(fd);
        return FileFault{FileStep::Sync, code};
    }
    if (const int code = CloseFile(fd))
        return FileFault{FileStep::Close, code};
    // Only a new file adds a name to the folder.
    if (!existed) {
        if (const int code = SyncFolder(QFile::encodeName(QFileInfo(path).absolutePath())))
            return FileFault{FileStep::SyncFolder, code};
    }
    return std::nullopt;
}
