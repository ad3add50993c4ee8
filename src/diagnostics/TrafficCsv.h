#pragma once

#include "diagnostics/TrafficRing.h"
#include "files/WholeFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The columns of a traffic row, as the log window and its CSV file show them.
QString FrameTime(const TrafficFrame& frame);      // local ISO 8601 with milliseconds and offset
QString FrameDirection(const TrafficFrame& frame); // 发 or 收
QString FrameBytes(const TrafficFrame& frame);     // as the received-frame box renders them
QString FrameVerdict(const TrafficFrame& frame);   // empty for a request that was answered
QString FrameResponse(const TrafficFrame& frame);  // ms with one decimal; empty when not a timed reply
QString Milliseconds(std::int64_t micros);         // "12.3": 0.1 ms resolution

// CSV in UTF-8 as the recorded readings are: the header line, and one line per
// frame, each ending in LF.
QByteArray TrafficCsvHeader();
QByteArray TrafficCsvRow(const TrafficFrame& frame);

// Writes the header and frames 0 .. count-1 to path as one whole file: when a
// step fails, whatever was at path stays and nothing of the new file is left.
std::optional<FileFault> SaveTrafficCsv(const QString& path, int count,
                                        const std::function<const TrafficFrame&(int)>& frame);
