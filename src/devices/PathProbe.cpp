/*
 * Collects what the system says about a device path and about the user of this process, as plain
 * values for callers to judge. A path goes through stat and access first; the fuller probe starts
 * from that result, adds names, and opens the path only if it is a character device. Failed calls
 * are kept as errno values in the facts instead of being reported here. For the user, the groups
 * in force and those in the group database are gathered separately, so the two can be compared.
 */
#include "devices/PathProbe.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

namespace {

QString OwnerName(uid_t id)
{
    // The entry lies in static storage that a later lookup may overwrite, so the name is copied
    // into a QString at once.
    const passwd* entry = ::getpwuid(id);
    return entry && entry->pw_name && *entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString GroupName(gid_t id)
{
    const group* entry = ::getgrgid(id);
    return entry && entry->gr_name && *entry->gr_name ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

QList<unsigned> ProcessGroups()
{
    // getgroups need not include the effective group, so it goes in first; if it is listed too,
    // the id just appears twice.
    QList<unsigned> groups{::getegid()};
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return groups;
    std::vector<gid_t> ids(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, ids.data());
    // If the second call fails, got is -1, the loop does not run and the effective group alone is
    // returned.
    for (int index = 0; index < got; ++index)
        groups << ids[static_cast<std::size_t>(index)];
    return groups;
}

// The account's groups as the group database lists them, which a usermod
// changes at once but the running session only after the next login.
QList<unsigned> DatabaseGroups(const QString& name, gid_t primary)
{
    QList<unsigned> groups;
    if (name.isEmpty())
        return groups;
    const QByteArray account = name.toLocal8Bit();
    int count = 32;
    std::vector<gid_t> ids;
    // When the buffer is too small, getgrouplist returns -1 and puts the needed size in count: an
    // account in 40 groups fails with 32 and fits in the next round. After four failed rounds the
    // list stays empty.
    for (int round = 0; round < 4; ++round) {
        ids.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(account.constData(), primary, ids.data(), &count) >= 0) {
            for (int index = 0; index < count; ++index)
                groups << ids[static_cast<std::size_t>(index)];
            return groups;
        }
    }
    return groups;
}

} // namespace

PathFacts LookAtPath(const QString& path)
{
    PathFacts facts;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (name.isEmpty()) {
        facts.lookError = ENOENT;
        return facts;
    }
    if (::stat(name.constData(), &info) != 0) {
        facts.lookError = errno;
        return facts;
    }
    facts.exists = true;
    facts.characterDevice = S_ISCHR(info.st_mode);
    facts.accessError = ::access(name.constData(), R_OK | W_OK) == 0 ? 0 : errno;
    facts.ownerId = info.st_uid;
    facts.groupId = info.st_gid;
    // The mask drops the file type: 020660 for a character device becomes 0660.
    facts.mode = info.st_mode & 07777;
    return facts;
}

PathFacts ProbePath(const QString& path)
{
    PathFacts facts = LookAtPath(path);
    if (!facts.exists)
        return facts;
    facts.ownerName = OwnerName(facts.ownerId);
    facts.groupName = GroupName(facts.groupId);
    // Only a character device is opened: a FIFO would block on open, and a
    // plain file or folder is no serial device anyway.
    if (!facts.characterDevice)
        return facts;
    // O_NOCTTY keeps the device from becoming the controlling terminal, O_NONBLOCK keeps open from
    // waiting for a carrier, and O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved before the search for holders, whose own system calls may change it.
        facts.openError = errno;
        if (facts.openError == EBUSY)
            facts.holders = FindPortHolders(path);
        return facts;
    }
    termios settings {};
    facts.terminal = ::tcgetattr(fd, &settings) == 0;
    ::close(fd);
    // Looked for even after a successful open, since a lock file can make the port refuse a device
    // that itself opens.
    facts.holders = FindPortHolders(path);
    return facts;
}

bool LinkLoops(const PathFacts& facts)
{
    return !facts.exists && facts.lookError == ELOOP;
}

ConsoleUser CurrentUser()
{
    ConsoleUser user;
    user.id = ::geteuid();
    user.name = OwnerName(user.id);
    if (user.name.isEmpty())
        user.name = qEnvironmentVariable("USER");
    user.groups = ProcessGroups();
    // Without an account entry the effective group stands in for the primary one.
    const passwd* entry = ::getpwuid(user.id);
    user.joinedGroups = DatabaseGroups(user.name, entry ? entry->pw_gid : ::getegid());
    return user;
}
