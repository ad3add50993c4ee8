#include "transport/DrainWatch.h"

#include "shared/MonotonicClock.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

DrainWatch::~DrainWatch()
{
    Join();
}

// Without flow control a drain lasts the wire time of one request at most,
// and a vanished device ends it at once with an error.
void DrainWatch::Join()
{
    if (thread_.joinable())
        thread_.join();
}

void DrainWatch::Watch(int fd)
{
    Join();
    // An output queue already empty (a pseudo-terminal hands the bytes over
    // at once) has drained now; a thread would only add its start-up time.
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued == 0) {
        drained_.store(MonotonicMicros());
        return;
    }
    drained_.store(-1);
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return;
    thread_ = std::thread([this, copy] {
        if (tcdrain(copy) == 0)
            drained_.store(MonotonicMicros());
        close(copy);
    });
}

std::optional<std::int64_t> DrainWatch::Drained() const
{
    const std::int64_t at = drained_.load();
    if (at < 0)
        return std::nullopt;
    return at;
}
