#pragma once

#include <QList>
#include <QString>

// One serial device as the port map lists it.
struct SerialDevice {
    QString path;   // the name to map: its /dev/serial/by-id link when it has one
    QString device; // the device file the path leads to, e.g. /dev/ttyUSB0
    QString description;
    QString manufacturer;
    QString serialNumber;
    QString vidPid; // "0403:6001", empty when the system does not know
    bool exists = true;
    bool loops = false;   // a link on the way leads round in a circle
    bool mayOpen = false; // the current user may read and write it
};

// What the system's serial port list reports about one port.
struct ReportedPort {
    QString systemLocation; // /dev/ttyUSB0
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool hasIds = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
};
