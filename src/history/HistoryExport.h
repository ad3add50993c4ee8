#pragma once

#include "history/HistoryEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The history's rows as the operator takes them away: a CSV file and the
// content of the calibration report.

// UTF-8, LF line ends, a header of the stored column names; register values
// as stored, empty where none.
QByteArray HistoryCsv(const QList<WriteEntry>& entries);

// A register value as the parameter grid shows it, else the stored number;
// empty where none.
QString RegisterShown(int offset, const std::optional<std::uint16_t>& value);

struct TimeSpan {
    std::optional<QDateTime> from; // inclusive
    std::optional<QDateTime> to;   // inclusive
    bool Holds(const QDateTime& time) const { return (!from || time >= *from) && (!to || time <= *to); }
};

// The last write of each channel within span, in channel order.
QList<WriteEntry> LastOfEachChannel(const QList<WriteEntry>& entries, const TimeSpan& span);

struct ReportHeading {
    QString bench;     // the computer the console runs on
    QDateTime created;
    std::optional<TimeSpan> span; // none: the last write of each channel
};

// The certificate as HTML for a text document: one section a channel with
// its operator, time, port, station, verdict and the seven parameters.
QString CalibrationReportHtml(const ReportHeading& heading, const QList<WriteEntry>& entries);
