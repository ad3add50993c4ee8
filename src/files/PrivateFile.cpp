/*
 * Judges a file by the group and other bits of its mode, and makes new ones with owner access.
 */
#include "files/PrivateFile.h"

#include "texts/FilesTexts.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QString> OpenToOthers(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return std::nullopt;
    return FilesTexts::OpenToOthers().arg(path, QStringLiteral("chmod 600 '%1'").arg(path));
}

int CreatePrivateFile(const QString& path)
{
    // O_EXCL makes the check and the creation one step, and 0600 holds from the first moment.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    ::close(fd);
    return 0;
}
