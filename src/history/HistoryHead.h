#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The head of history.db: for each table its last row's id, its row count
// and its chain value, kept beside the file (and published, and printed in
// every certificate) so that rows cut off the end, an emptied table and a
// dropped one show against it. One text form everywhere:
//
//   history-head 1
//   writes 12 12 <64 hex>
//   logins 3 3 <64 hex>
//   alarms 0 0 <64 zeros>
//   migrations 1 1 <64 hex>
//   reports 2 2 <64 hex>
//   mac <64 hex>
//
// The last line is the HMAC-SHA-256 under the chain's key of the lines above
// it, so the head beside the file cannot be rewritten without the key.
namespace HistoryHeads {

// A head is a few hundred bytes; more than this is not one.
inline constexpr qsizetype LargestHead = 4096;

// In the order of the lines.
inline constexpr std::array<const char*, 5> TableNames = {"writes", "logins", "alarms", "migrations",
                                                          "reports"};
inline constexpr std::size_t TableCount = TableNames.size();
inline constexpr std::size_t WritesAt = 0, LoginsAt = 1, AlarmsAt = 2, MigrationsAt = 3, ReportsAt = 4;

struct TableHead {
    qint64 lastId = 0;
    qint64 rows = 0;
    QByteArray chain; // 64 lower-case hex digits

    bool operator==(const TableHead&) const = default;
};

struct Head {
    std::array<TableHead, TableCount> tables;
    QByteArray mac; // as read; made by HeadText

    bool operator==(const Head&) const = default;
};

// The head's file beside the database at databasePath.
QString HeadPathOf(const QString& databasePath);

// The text above, its mac made under key.
QByteArray HeadText(const Head& head, const QByteArray& key);

struct ParsedHead {
    std::optional<Head> head;
    QString problem; // for the operator, set when head is not
};
// Strict but for blanks around a line, CR line ends and blank lines (a head
// copied out of a certificate).
ParsedHead ParseHead(const QByteArray& text);

// Whether head's mac is the one key gives.
bool MacHolds(const Head& head, const QByteArray& key);

} // namespace HistoryHeads
