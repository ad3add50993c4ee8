#pragma once

#include "devices/PathProbe.h"

#include <QSerialPort>
#include <QString>

// The tooltip of the port list's entry COM<number>: the device behind it and
// whether it exists and may be opened. The device is not opened for it, so a
// character device that is no terminal reads as one that may be opened.
QString PortListTooltip(int number, const QString& appFolder, const PathProber& probe = LookAtPath);

// What follows the in-use warning when COM<number> could not be opened: the
// device and the reason on a line of their own, and a ports.set that could
// not be read in full on another.
QString RefusedOpenLines(int number, const QString& appFolder, QSerialPort::SerialPortError portError,
                         const QString& portErrorText, const PathProber& probe = ProbePath,
                         const ConsoleUser& user = CurrentUser());
