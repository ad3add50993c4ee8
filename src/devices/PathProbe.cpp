#include "devices/PathProbe.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

PathFacts LookAtPath(const QString& path)
{
    PathFacts facts;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0)
        return facts;
    facts.exists = true;
    facts.characterDevice = S_ISCHR(info.st_mode);
    facts.accessError = ::access(name.constData(), R_OK | W_OK) == 0 ? 0 : errno;
    return facts;
}

PathFacts ProbePath(const QString& path)
{
    PathFacts facts = LookAtPath(path);
    const QByteArray name = QFile::encodeName(path);
    // Only a character device is opened: a FIFO would block on open, and a
    // plain file or folder is no serial device anyway.
    if (!facts.exists || !facts.characterDevice)
        return facts;
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        facts.openError = errno;
        return facts;
    }
    termios settings {};
    facts.terminal = ::tcgetattr(fd, &settings) == 0;
    ::close(fd);
    return facts;
}

QString CurrentUserName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}
