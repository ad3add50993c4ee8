#pragma once

#include "history/HistoryEntry.h"

#include <QByteArray>
#include <QDate>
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
    QString software;       // name and version
    QString operatorName;   // who made the certificate
    QString reference;      // the reference standard's identity
    QDate referenceDue;     // its calibration due date
    qint64 reportId = 0;    // the certificate's row in history.db
    QByteArray head;        // the head that includes it, in its text form
    QList<ModelFound> models; // what answered, one an entry in their order; missing: not known
};

// A parameter's value in engineering units where the channel's unit code
// gives one (the display limits; the code itself named), the coefficient
// with its factor; else as the grid shows it. Empty where none.
QString EngineeringValue(int offset, const std::optional<std::uint16_t>& value,
                         const std::optional<std::uint16_t>& unitCode);

// The range a parameter must lie in, in the grid's numbers; none where none is set.
struct ParameterRange {
    double low;
    double high;
};
std::optional<ParameterRange> RangeOf(int offset);

// Pass: read back, equal to what was written and within its range.
bool ParameterPasses(const WriteEntry& entry, int offset);

// The certificate as HTML for a text document: who, when, with which
// software and reference standard; one section a channel with its row, the
// instrument (station, port, adapter, whether it answered as this model), the verdict and the seven parameters
// as found and as left in engineering units, with their ranges and pass or
// fail; the head; the operator's and the reviewer's signature lines.
QString CalibrationReportHtml(const ReportHeading& heading, const QList<WriteEntry>& entries);
