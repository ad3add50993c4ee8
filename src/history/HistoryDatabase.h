#pragma once

#include "history/HistoryEntry.h"
#include "history/HistoryHead.h"

#include <QList>
#include <QString>

#include <optional>

// The file's name in the console's folder.
inline const QString HistoryFileName = QStringLiteral("history.db");

// Why history.db cannot take rows, for the operator; the kind lets callers
// and tests tell the faults apart.
struct HistoryFault {
    enum class Kind { ReadOnly, DiskFull, Locked, Corrupt, Newer, Missing, Empty, Folder, NoKey, Broken, Other };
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
    // 2: the alarms table. 3: verdicts as codes, the chain keyed, the
    // migrations table, the head beside the file. 4: what answered at each
    // write's station, in the reports table.
    static constexpr int SchemaVersion = 4;
    static constexpr int KeyedVersion = 3;

    HistoryDatabase();
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // For writing under key: creates the file (owner only) and its head when
    // missing, WAL and synchronous=FULL; refuses a damaged file, one of a
    // newer schema, one whose head is gone or does not match it (or was made
    // under another key); migrates an older one once its chain holds.
    std::optional<HistoryFault> OpenForWriting(const QString& path, const QByteArray& key);
    // For reading only: the file must be there; nothing in it changes.
    std::optional<HistoryFault> OpenForReading(const QString& path);
    void Close();

    // Adds the rows in one transaction, each chained to the last row of its
    // table as the file holds it, then writes the head; on a fault nothing is added.
    std::optional<HistoryFault> Append(const QList<WriteEntry>& writes, const QList<LoginEntry>& logins,
                                       const QList<AlarmEntry>& alarms = {});

    // Adds a report's row in a transaction of its own and writes the head;
    // the row's id and the head's text as the certificate prints them.
    struct Recorded {
        qint64 id = 0;
        QByteArray head;
        std::optional<HistoryFault> fault;
    };
    Recorded AppendReport(const ReportEntry& report);
    // The head as the file's rows give it, in its text form; none on a fault.
    std::optional<QByteArray> HeadText();

    struct Writes {
        QList<WriteEntry> entries; // oldest first
        qint64 lastId = 0;         // the id of the last row read; 0: none
        std::optional<HistoryFault> fault;
    };
    // The rows after the one of id afterId (0: from the first).
    Writes ReadWrites(qint64 afterId = 0);

    // What is found against a table's head.
    enum class Against { Holds, Dropped, Emptied, CutOff, Differs, NoHead, HeadUnreadable, HeadForged };

    struct Verification {
        int version = 0;
        std::array<qsizetype, HistoryHeads::TableCount> rows{}; // by table, as in the head
        HistoryHeads::Head head;  // the file's own, as its rows give it
        bool authentic = false;   // the chain was checked under the key
        std::optional<std::size_t> brokenTable; // the table the chain breaks in
        qsizetype broken = 0;     // 1-based row of that table
        Against against = Against::Holds;
        std::size_t againstTable = 0;  // the table that does not hold against the head
        qsizetype headRows = 0;        // the rows the head names for it
        QString headProblem;           // why the head could not be used
        QList<MigrationEntry> migrations;
        std::optional<HistoryFault> fault; // the file could not be checked
    };
    // Checks every table's chain: under key when it is not empty, else only its
    // form; against head (else the head beside the file) from the keyed schema on.
    Verification Verify(const QByteArray& key = {}, const std::optional<QByteArray>& head = std::nullopt);

private:
    std::optional<HistoryFault> Open(const QString& path, bool readOnly);
    std::optional<HistoryFault> Migrate();
    std::optional<HistoryFault> CheckHead();
    std::optional<HistoryFault> AddRows(const QString& table, const QStringList& columns,
                                        const QList<QList<QVariant>>& rows);
    std::optional<HistoryFault> CurrentHead(HistoryHeads::Head& head);
    std::optional<HistoryFault> WriteHead();

    QString connection_;
    QString path_;
    QByteArray key_;
    int version_ = 0;
    bool open_ = false;
};

// The check of --verify-history.
struct HistoryCheck {
    enum class Outcome { Intact, NotAuthenticated, Broken };
    Outcome outcome = Outcome::Broken;
    QString message;
    bool Intact() const { return outcome != Outcome::Broken; }
};
// key: empty when it cannot be had (then keyProblem says why); head: a head
// from elsewhere (the broker's, a certificate's), else the one beside the file.
HistoryCheck VerifyHistoryFile(const QString& path, const QByteArray& key = {}, const QString& keyProblem = {},
                               const std::optional<QByteArray>& head = std::nullopt);
