/*
 * Opens a serial device without blocking, switches it to raw mode, and moves bytes both ways until
 * the destructor closes it. A failed open leaves fd_ negative, on which Send gives false and
 * Receive an empty array.
 */
#include "RawMaster.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

RawMaster::RawMaster(const QString& device)
{
    fd_ = open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (fd_ >= 0 && tcgetattr(fd_, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(fd_, TCSANOW, &settings);
    }
}

RawMaster::~RawMaster()
{
    if (fd_ >= 0)
        close(fd_);
}

bool RawMaster::Send(const QByteArray& frame)
{
    return fd_ >= 0 && write(fd_, frame.constData(), size_t(frame.size())) == frame.size();
}

QByteArray RawMaster::Receive(qsizetype length, int timeoutMs)
{
    QByteArray received;
    const QDeadlineTimer deadline(timeoutMs);
    while (fd_ >= 0 && received.size() < length) {
        pollfd in = {fd_, POLLIN, 0};
        if (poll(&in, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[512];
        // Takes whatever is there, up to 512 bytes, so the result can be longer than length.
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    return received;
}
