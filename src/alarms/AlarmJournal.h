#pragma once

#include "alarms/AlarmEvaluator.h"

#include <QByteArray>
#include <QString>

#include <optional>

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
