#pragma once

#include "bus/ModelSignature.h"
#include "parameters/WriteCheck.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>

// One channel write as history.db keeps it: who, where, what stood before,
// what went out, what came back and the verdict.
struct WriteEntry {
    QDateTime time; // local, with its offset
    QString operatorName;
    QString port;   // COM<n>
    QString device; // the device behind it
    int station = 0;
    int channel = 1; // 1..4, as the operator counts them
    ChannelRegisters before;
    ChannelRegisters written;
    ChannelRegisters readBack;
    CheckVerdict verdict = CheckVerdict::Unverified;
    QString reason;
    qint64 id = 0; // the row in history.db once read back; not part of the write itself

    bool operator==(const WriteEntry& other) const
    {
        auto content = [](const WriteEntry& e) {
            return std::tie(e.time, e.operatorName, e.port, e.device, e.station, e.channel, e.before, e.written,
                            e.readBack, e.verdict, e.reason);
        };
        return content(*this) == content(other);
    }
};

// One login attempt; the password never reaches the history.
struct LoginEntry {
    QDateTime time;
    QString name;
    bool success = false;

    bool operator==(const LoginEntry&) const = default;
};

// One change of an alarm's state: the alarms hand it over as plain texts, as
// alarms.csv writes them.
struct AlarmEntry {
    QDateTime time;
    int channel = 1;
    QString kind;  // high, low, stale
    QString limit; // volts, or seconds for staleness
    QString value; // the reading that made it; empty for none
    QString state; // the new state
    QString operatorName; // acknowledgements only

    bool operator==(const AlarmEntry&) const = default;
};

// A schema migration, kept as a row of the chain it re-anchors.
struct MigrationEntry {
    QDateTime time;
    int fromVersion = 0;
    int toVersion = 0;

    bool operator==(const MigrationEntry&) const = default;
};

// What answered at a write's station as the console judged it when the
// certificate was made; none: it had not seen enough to judge.
using ModelFound = std::optional<FoundModel>;

// A certificate made from the history: who made it, the reference standard
// the operator names for it, and the writes it covers.
struct ReportEntry {
    QDateTime time;
    QString operatorName;
    QString reference;    // the reference standard's identity
    QDate referenceDue;   // its calibration due date
    QList<qint64> writes; // the ids of the rows it covers
    // One a write, in the order of writes; empty in a row made before the
    // console judged it.
    QList<ModelFound> models;

    bool operator==(const ReportEntry&) const = default;
};

WriteEntry WriteEntryOf(const WriteCheck& check, const QString& operatorName, const QString& port,
                        const QString& device);

// The verdict in the operator's language.
QString VerdictText(CheckVerdict verdict);
// The stable code history.db stores.
QString VerdictCode(CheckVerdict verdict);
std::optional<CheckVerdict> VerdictFromCode(const QString& code);
// The words files of the older schema stored: the Chinese or English console's.
std::optional<CheckVerdict> VerdictFromWord(const QString& word);

// What answered, in the operator's language, and as history.db stores it.
QString ModelText(ModelFound model);
QString ModelCode(ModelFound model);
std::optional<ModelFound> ModelFromCode(const QString& code);

// The stored form of a time: local ISO 8601 with milliseconds and offset.
QString StoredTime(const QDateTime& time);
// The time a stored text names; none unless it is exactly the stored form.
std::optional<QDateTime> TimeFromStored(const QString& text);
