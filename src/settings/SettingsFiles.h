#pragma once

#include <QList>
#include <QString>

#include "texts/SettingsTexts.h"

#include <cstdint>
#include <optional>

// Names of the files in the application folder.
inline const QString CommSetFile = QStringLiteral("comm.set");
inline const QString ModSetFile = QStringLiteral("ModSet.set");
inline const QString LoginSetFile = QStringLiteral("login.set");
inline const QString StartLoginSetFile = QStringLiteral("startlogin.set");
inline const QString PortsSetFile = QStringLiteral("ports.set");

// A settings file that cannot be used, named for the operator.
struct SettingsError {
    QString file;    // file name, e.g. "comm.set"
    QString problem; // what is wrong, e.g. that field 2 is not a number
    QString Message() const { return SettingsTexts::Problem(file, problem); }
};

template <class T> struct Loaded {
    std::optional<T> value; // set when the file was read in full
    std::optional<SettingsError> error;
    bool ok() const { return value.has_value(); }
};

struct CommSettings {
    std::int16_t PortNumber = 0;
    std::int32_t BaudRate = 0;
};

struct ModSettings {
    std::int16_t Leading = 0;
    std::int16_t StationAddress = 0;
    std::int16_t DataLength = 0;
    std::int16_t Trailing = 0;
};

// A record of two text fields: login.set (name, password), startlogin.set
// (name, remembered password of the older form or empty), ports.set (port
// name, device).
struct TextRecord {
    QString first;
    QString second;
    bool operator==(const TextRecord&) const = default;
};

// Lines empty or of blanks are passed over; a record that cannot be read is
// passed over too and the reading goes on with the next line. error holds
// either why the file could not be read at all, or one message naming every
// record passed over (skipped counts them).
struct RecordList {
    QList<TextRecord> records;
    QList<int> lines; // line of each record's first field
    int skipped = 0;
    std::optional<SettingsError> error;
};

bool SettingsFileExists(const QString& folder, const QString& name);

Loaded<CommSettings> ReadCommSet(const QString& folder);
// Replaces comm.set atomically: a crash or full disk leaves the old record.
// Only where the folder refuses the temporary file that this needs while
// comm.set itself may be written (a shared install) is it written in place.
std::optional<SettingsError> SaveCommSet(const QString& folder, const CommSettings& settings);

Loaded<ModSettings> ReadModSet(const QString& folder);
// Replaces ModSet.set atomically; the console writes it only as a default.
std::optional<SettingsError> SaveModSet(const QString& folder, const ModSettings& settings);

RecordList ReadLoginSet(const QString& folder);
RecordList ReadStartLoginSet(const QString& folder);
RecordList ReadPortsSet(const QString& folder);
// Replaces ports.set atomically with these records, in this order. Nothing is
// written when one of them cannot be stored.
std::optional<SettingsError> SavePortsSet(const QString& folder, const QList<TextRecord>& records);

// Appends one record as AppendRecordAtomically does.
std::optional<SettingsError> AppendLoginSet(const QString& folder, const TextRecord& record);
std::optional<SettingsError> AppendStartLoginSet(const QString& folder, const TextRecord& record);

// Appends one record to the record file at path by replacing the file with a
// copy that holds it, so a crash or full disk leaves the file as it was. A
// last line without its line end gets one first. A new file is created for
// its owner only; an existing one keeps its permissions.
std::optional<SettingsError> AppendRecordAtomically(const QString& path, const TextRecord& record);

// Rewrites startlogin.set atomically with the password field of every record
// (user, password) emptied. Every other line stays byte for byte, in order.
std::optional<SettingsError> ForgetStartLoginPassword(const QString& folder, const QString& user,
                                                      const QString& password);
