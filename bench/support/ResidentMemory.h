#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Resident memory of this process in kB (VmRSS), -1 when it cannot be read.
inline long ResidentKb()
{
    // A /proc file has no size; it is read to its end in one go.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
