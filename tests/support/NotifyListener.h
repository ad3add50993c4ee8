#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// A service manager's notify socket: a unix datagram socket bound at path,
// to be given as NOTIFY_SOCKET. Each datagram is one message of "KEY=value"
// lines, as sd_notify and systemd-notify send them.
class NotifyListener {
public:
    explicit NotifyListener(const QString& path)
    {
        fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        bound_ = fd_ >= 0 && std::size_t(name.size()) < sizeof address.sun_path;
        if (bound_) {
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~NotifyListener()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    NotifyListener(const NotifyListener&) = delete;
    NotifyListener& operator=(const NotifyListener&) = delete;

    bool Bound() const { return bound_; }

    // Every message so far, in the order they came.
    QList<QByteArray> Messages()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n < 0)
                break;
            messages_ << QByteArray(buffer, n);
        }
        return messages_;
    }

    // How many messages so far were exactly message.
    qsizetype Count(const QByteArray& message) { return Messages().count(message); }

private:
    int fd_ = -1;
    bool bound_ = false;
    QList<QByteArray> messages_;
};
