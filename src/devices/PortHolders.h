#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A process that holds a serial device: its id and its program's name.
struct PortHolder {
    qint64 pid = 0;
    QString program;
    bool operator==(const PortHolder&) const = default;
};

// Where the holders are looked for; a test points them at folders of its own.
struct HolderSources {
    QString proc = QStringLiteral("/proc");
    // The lock folders QSerialPort and other programs write LCK..<name> into.
    QStringList lockFolders = {
        QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
    qint64 self = 0; // this process, never named; 0: the real one
};

// The processes other than this one holding device: the live one a lock file
// names, which is why a port refuses to open (none if that is this process);
// without one, those with the device open, found through their open files
// (other users' only for root).
QList<PortHolder> FindPortHolders(const QString& device, const HolderSources& sources = {});

// The lock file's name for device, as QSerialPort makes it: the path without
// /dev/, each / a _, after "LCK..".
QString LockFileName(const QString& device);

// The process id on a lock file's first line (QSerialPort's, and the ASCII
// form of the older convention, padded with spaces); none for anything else.
std::optional<qint64> LockFilePid(QByteArrayView content);

// The program's name as /proc/<pid>/comm gives it; empty for nothing usable.
QString ProgramName(QByteArrayView comm);
