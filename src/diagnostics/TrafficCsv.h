#pragma once

#include "diagnostics/TrafficRing.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The columns of a traffic row, as the log window and its CSV file show them.
QString FrameTime(const TrafficFrame& frame);      // local time with milliseconds
QString FrameDirection(const TrafficFrame& frame); // 发 or 收
QString FrameBytes(const TrafficFrame& frame);     // as the received-frame box renders them
QString FrameVerdict(const TrafficFrame& frame);   // empty for a request that was answered
QString FrameResponse(const TrafficFrame& frame);  // ms with one decimal; empty when not a timed reply
QString Milliseconds(std::int64_t micros);         // "12.3": 0.1 ms resolution

// CSV in UTF-8: the header line, and one line per frame, each ending in CR LF.
QByteArray TrafficCsvHeader();
QByteArray TrafficCsvRow(const TrafficFrame& frame);
