#pragma once

#include "history/HistoryEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The stored rows of history.db: their columns, their values as SQLite holds
// them, and the hash chain over them. A row's hash covers its values exactly
// as stored (type and content) and the hash of the row before it, so a value
// changed, a row inserted or a row taken out breaks the chain from there on.
namespace HistoryRows {

// Content columns in stored order, without id, prev_hash and hash.
const QStringList& WriteColumns();
const QStringList& LoginColumns();
const QStringList& AlarmColumns();

QList<QVariant> WriteFields(const WriteEntry& entry);
QList<QVariant> LoginFields(const LoginEntry& entry);
QList<QVariant> AlarmFields(const AlarmEntry& entry);

template <typename Entry>
struct Parsed {
    std::optional<Entry> entry;
    QString problem; // set when entry is not: the refused column, as the window names it
};

// Strict: every value must be of the type and in the range WriteFields gives,
// so a parsed row stores back to the very same values.
Parsed<WriteEntry> ParseWrite(const QList<QVariant>& fields);
Parsed<LoginEntry> ParseLogin(const QList<QVariant>& fields);
Parsed<AlarmEntry> ParseAlarm(const QList<QVariant>& fields);

// The hash before the first row.
QByteArray ChainStart();
// Lower-case hex of SHA-256 over the previous hash and the row's values.
QByteArray RowHash(const QByteArray& previousHash, const QList<QVariant>& fields);

struct StoredRow {
    QList<QVariant> fields;
    QVariant previousHash;
    QVariant hash;
};

enum class Table { Writes, Logins, Alarms };

// Takes the rows of one table in stored order and stops at the first that
// breaks the chain; a row whose content cannot be read breaks it as well.
class ChainChecker {
public:
    explicit ChainChecker(Table table) : table_(table) {}

    // False once the chain is broken.
    bool Add(const StoredRow& row);

    qsizetype Rows() const { return rows_; }
    qsizetype Broken() const { return broken_; } // 1-based; 0 while intact
    const QString& Problem() const { return problem_; }

private:
    Table table_;
    QByteArray previous_ = ChainStart();
    qsizetype rows_ = 0;
    qsizetype broken_ = 0;
    QString problem_;
};

} // namespace HistoryRows
