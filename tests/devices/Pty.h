#pragma once

#include <QString>

#include <pty.h>
#include <unistd.h>

// A pseudo-terminal whose slave stands for a serial device; the master end
// is held, so the slave exists until this goes.
class Pty {
public:
    Pty()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            return;
        slavePath_ = QString::fromLocal8Bit(name);
        ::close(slave);
    }
    ~Pty()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0; }
    const QString& slavePath() const { return slavePath_; }

private:
    int master_ = -1;
    QString slavePath_;
};
