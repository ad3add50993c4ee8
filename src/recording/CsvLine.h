#pragma once

#include "recording/PollSample.h"
#include "shared/IsoLocalTime.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The header line of a readings file, with its line end.
QByteArray CsvHeader();

// One poll as a line of a readings file, UTF-8, with its line end: the time,
// the four readings as the tiles show them but always with a dot, the raw
// register values, the station, the verdict's code, the response time and the active
// alarms. A register
// that did not arrive leaves its two cells empty.
QByteArray CsvLine(const PollSample& sample);
