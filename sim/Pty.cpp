#include "Pty.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string Reason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

Pty::~Pty()
{
    if (slave >= 0)
        close(slave);
    if (master >= 0)
        close(master);
}

bool OpenPty(Pty& pty, std::string& error)
{
    pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.master < 0) {
        error = Reason("posix_openpt");
        return false;
    }
    char name[256];
    if (grantpt(pty.master) != 0 || unlockpt(pty.master) != 0 ||
        ptsname_r(pty.master, name, sizeof name) != 0) {
        error = Reason("pseudo-terminal slave");
        return false;
    }
    pty.slavePath = name;
    pty.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.slave < 0) {
        error = Reason(name);
        return false;
    }
    termios settings{};
    if (tcgetattr(pty.slave, &settings) != 0) {
        error = Reason("tcgetattr");
        return false;
    }
    // Raw: no echo (the instrument would read its own replies back), no line
    // editing, no translation of CR or NL, eight data bits.
    cfmakeraw(&settings);
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    if (tcsetattr(pty.slave, TCSANOW, &settings) != 0) {
        error = Reason("tcsetattr");
        return false;
    }
    // Replies are written without blocking: a full line buffer drops a reply
    // rather than stopping the instrument.
    const int flags = fcntl(pty.master, F_GETFL);
    if (flags < 0 || fcntl(pty.master, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = Reason("fcntl");
        return false;
    }
    return true;
}

bool CreateLink(const std::string& path, const std::string& target, std::string& error)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        error = path + " exists and is not a symbolic link; left alone";
        return false;
    }
    // Made beside PATH and renamed over it, so PATH never names nothing while
    // a stale link is replaced.
    const std::string temporary = path + ".new." + std::to_string(getpid());
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        error = Reason(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason(path.c_str());
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void RemoveLink(const std::string& path, const std::string& target)
{
    char buffer[4096];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (length < 0)
        return;
    buffer[length] = '\0';
    if (target == buffer)
        unlink(path.c_str());
}
