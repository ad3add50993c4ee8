#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A figure in kB of /proc/<process>/status (field such as "VmRSS:" or
// "VmHWM:"), -1 when it cannot be read.
inline long StatusKb(const char* field, const QString& process = QStringLiteral("self"))
{
    // A /proc file has no size; it is read to its end in one go.
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name(field);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Resident memory of this process in kB (VmRSS), -1 when it cannot be read.
inline long ResidentKb()
{
    return StatusKb("VmRSS:");
}

// The most this process, or process pid, has held resident (VmHWM).
inline long PeakKb(qint64 pid = 0)
{
    return StatusKb("VmHWM:", pid == 0 ? QStringLiteral("self") : QString::number(pid));
}
