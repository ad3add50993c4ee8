#pragma once

#include "recording/PollSample.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The header line of a readings file, with its line end.
QByteArray CsvHeader();

// One poll as a line of a readings file, UTF-8, with its line end: the time,
// the four readings as the tiles show them but always with a dot, the raw
// register values, the station, the verdict and the response time. A register
// that did not arrive leaves its two cells empty.
QByteArray CsvLine(const PollSample& sample);

// A time in ISO 8601 with milliseconds and its offset from UTC, in the time's
// own zone (local time for a poll): 2026-12-31T10:15:00.250+08:00.
QString IsoLocalTime(const QDateTime& time);
