#pragma once

#include "history/HistoryEntry.h"

#include <QList>
#include <QString>

#include <optional>

// The file's name in the console's folder.
inline const QString HistoryFileName = QStringLiteral("history.db");

// Why history.db cannot take rows, for the operator; the kind lets callers
// and tests tell the faults apart.
struct HistoryFault {
    enum class Kind { ReadOnly, DiskFull, Locked, Corrupt, Newer, Missing, Other };
    Kind kind = Kind::Other;
    QString reason;
};

// SQLite names a full disk as such only on some writes; on others (the WAL
// and its index) it says I/O error. A fault of the file at path on a disk
// with no room left is a full disk.
HistoryFault OnItsDisk(HistoryFault fault, const QString& path);

// One connection to history.db, used from one thread only. Every value goes
// in through a bound parameter.
class HistoryDatabase {
public:
    // 2: the alarms table.
    static constexpr int SchemaVersion = 2;

    HistoryDatabase();
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // For writing: creates the file when missing, WAL and synchronous=FULL,
    // refuses a damaged file or one of a newer schema, migrates an older one.
    std::optional<HistoryFault> OpenForWriting(const QString& path);
    // For reading only: the file must be there; nothing in it changes.
    std::optional<HistoryFault> OpenForReading(const QString& path);
    void Close();

    // Adds the rows in one transaction, each chained to the last row of its
    // table as the file holds it; on a fault nothing is added.
    std::optional<HistoryFault> Append(const QList<WriteEntry>& writes, const QList<LoginEntry>& logins,
                                       const QList<AlarmEntry>& alarms = {});

    struct Writes {
        QList<WriteEntry> entries; // oldest first
        qint64 lastId = 0;         // the id of the last row read; 0: none
        std::optional<HistoryFault> fault;
    };
    // The rows after the one of id afterId (0: from the first).
    Writes ReadWrites(qint64 afterId = 0);

    struct Verification {
        qsizetype writes = 0;
        qsizetype logins = 0;
        qsizetype alarms = 0;
        bool logTable = false;  // the chain breaks in the logins table
        bool alarmTable = false; // the chain breaks in the alarms table
        qsizetype broken = 0;   // 1-based row of that table; 0: intact
        std::optional<HistoryFault> fault; // the file could not be checked
    };
    Verification Verify();

private:
    std::optional<HistoryFault> Open(const QString& path, bool readOnly);
    std::optional<HistoryFault> Migrate();

    QString connection_;
    bool open_ = false;
};

// The check of --verify-history: the message for the console's output and
// whether the chain is intact.
struct HistoryCheck {
    bool intact = false;
    QString message;
};
HistoryCheck VerifyHistoryFile(const QString& path);
