#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A small tmpfs mounted for one test and taken away after it: a disk that
// fills up, or one mounted read-only, which binds root too. Needs root.
class Mount {
public:
    Mount(const QString& where, unsigned long flags, const char* options)
        : where_(QFile::encodeName(where))
    {
        QDir().mkpath(where);
        mounted_ = ::mount("tmpfs", where_.constData(), "tmpfs", flags, options) == 0;
        if (!mounted_)
            why_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~Mount()
    {
        if (mounted_)
            ::umount2(where_.constData(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool Mounted() const { return mounted_; }
    QString Why() const { return why_; }

private:
    QByteArray where_;
    bool mounted_ = false;
    QString why_;
};
