#pragma once

#include "devices/PathProbe.h"
#include "devices/PortMap.h"
#include "devices/SerialDevice.h"

#include <QList>
#include <QString>
#include <QStringList>

// One line of the port map window: a device found, a line on the network a
// COM name is mapped to, or a mapped path that leads nowhere now, so that
// its mapping can still be removed.
struct PortMapRow {
    QString path;
    QStringList cells; // device, description, manufacturer, serial number, VID:PID, may open, mapped to
    QList<int> mapped; // COM numbers that lead to it
};

inline constexpr int PortMapColumns = 7;

QList<PortMapRow> BuildPortMapRows(const QList<SerialDevice>& devices, const PortMap& map,
                                   const PathProber& probe = LookAtPath);
