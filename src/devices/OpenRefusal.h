#pragma once

#include "devices/PathProbe.h"

#include <QSerialPort>
#include <QString>

// Why an opening was refused, as far as the system tells.
enum class OpenRefusal {
    Missing,      // no such device (or one that does not answer)
    LinkLoop,     // the path's links lead round in a circle
    NoPermission, // the user may not open it
    NotSerial,    // it exists but takes no terminal settings
    Busy,         // another program holds it
    Other,        // none of these; the port's own error says more
};

OpenRefusal ClassifyRefusal(const PathFacts& facts, QSerialPort::SerialPortError portError);

// The line shown below the in-use warning: the device and the reason with
// the fix an operator or technician can follow. A refused permission names
// the device's owner, group and mode, and the fix that fits them and user; a
// busy one the programs holding it, where they could be found.
QString RefusalLine(const QString& device, OpenRefusal refusal, const PathFacts& facts,
                    const QString& portErrorText, const ConsoleUser& user);
