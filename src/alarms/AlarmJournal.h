#pragma once

#include "alarms/AlarmEvaluator.h"
#include "history/HistoryEntry.h"

#include <QByteArray>
#include <QString>

#include <optional>

class HistoryWriter;

// Where every transition is kept.
class AlarmJournal {
public:
    virtual ~AlarmJournal() = default;
    // Returns why the transition could not be kept.
    virtual std::optional<QString> Keep(const AlarmTransition& transition) = 0;
};

// The file's name for a state: "normal", "active-unacknowledged", ...
QString StateName(AlarmState state);
// A transition's limit as kept: volts for a limit, seconds for staleness.
QString LimitText(AlarmKind kind, int limit);

inline constexpr char AlarmsCsvFile[] = "alarms.csv";

// The header of alarms.csv, with its line end.
QByteArray AlarmCsvHeader();
// One transition as a line of alarms.csv, UTF-8, with its line end.
QByteArray AlarmCsvLine(const AlarmTransition& transition);

// alarms.csv: one line a transition, appended, the header first in a new
// file. Each step of the append is checked, so a full disk is reported and
// never taken as kept; transitions are few, so each is written as it comes.
class AlarmCsvJournal : public AlarmJournal {
public:
    explicit AlarmCsvJournal(QString path) : path_(std::move(path)) {}
    std::optional<QString> Keep(const AlarmTransition& transition) override;
    const QString& Path() const { return path_; }

private:
    QString path_;
};

// A transition as history.db keeps it, in the texts alarms.csv writes.
AlarmEntry AlarmEntryOf(const AlarmTransition& transition);

// history.db, beside the calibration rows and the logins, in a hash chain of
// its own. The writer keeps a row that cannot be written yet and says so itself.
class AlarmHistoryJournal : public AlarmJournal {
public:
    explicit AlarmHistoryJournal(HistoryWriter& history) : history_(history) {}
    std::optional<QString> Keep(const AlarmTransition& transition) override;

private:
    HistoryWriter& history_;
};
