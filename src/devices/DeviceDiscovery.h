#pragma once

#include "devices/PathProbe.h"
#include "devices/SerialDevice.h"

#include <QList>
#include <QString>

// Where devices are looked for; a test points both at a temporary folder.
struct DiscoveryFolders {
    QString devices = QStringLiteral("/dev");
    QString byId = QStringLiteral("/dev/serial/by-id");
};

// The ports QSerialPortInfo reports on this system.
QList<ReportedPort> SystemReportedPorts();

// Every reported port, every ttyUSB*, ttyACM* and ttyS* of the device folder
// that answers, and every device a by-id link leads to; one entry a device,
// named by its by-id link when it has one, sorted by name.
QList<SerialDevice> DiscoverDevices(const DiscoveryFolders& folders, const QList<ReportedPort>& reported,
                                    const PathProber& probe = LookAtPath);

// The by-id link that leads to the same device as path, or path itself.
QString StableName(const QString& path, const QString& byIdFolder);

// The adapter as the history keeps it: path, and beside it in brackets the
// serial number the system reports for the device path leads to, unless
// path already holds it (as by-id names mostly do). Path alone otherwise.
QString AdapterIdentity(const QString& path, const QList<ReportedPort>& reported);
