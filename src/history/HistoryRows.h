#pragma once

#include "history/HistoryEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The stored rows of history.db: their columns, their values as SQLite holds
// them, and the keyed chain over them. A row's chain value covers its values
// exactly as stored (type and content) and the chain value of the row before
// it, so a value changed, a row inserted or a row taken out breaks the chain
// from there on, and without the key no row can be made to hold.
namespace HistoryRows {

// Content columns in stored order, without id, prev_hash and hash.
const QStringList& WriteColumns();
const QStringList& LoginColumns();
const QStringList& AlarmColumns();
const QStringList& MigrationColumns();
const QStringList& ReportColumns();

QList<QVariant> WriteFields(const WriteEntry& entry);
QList<QVariant> LoginFields(const LoginEntry& entry);
QList<QVariant> AlarmFields(const AlarmEntry& entry);
QList<QVariant> MigrationFields(const MigrationEntry& entry);
QList<QVariant> ReportFields(const ReportEntry& entry);

// How a file of its schema stores a verdict: files before the keyed chain
// hold the word the console showed (Chinese or English), later ones a code.
enum class VerdictForm { Codes, Words };

template <typename Entry>
struct Parsed {
    std::optional<Entry> entry;
    QString problem; // set when entry is not: the refused column, as the window names it
};

// Strict: every value must be of the type and in the range WriteFields gives,
// so a parsed row stores back to the very same values.
// With VerdictForm::Words a row parses as the older schema stored it, and
// then stores back with its verdict as a code.
Parsed<WriteEntry> ParseWrite(const QList<QVariant>& fields, VerdictForm form = VerdictForm::Codes);
Parsed<LoginEntry> ParseLogin(const QList<QVariant>& fields);
Parsed<AlarmEntry> ParseAlarm(const QList<QVariant>& fields);
Parsed<MigrationEntry> ParseMigration(const QList<QVariant>& fields);
Parsed<ReportEntry> ParseReport(const QList<QVariant>& fields);

// A reference standard's identity as a report keeps it: one line of up to
// 200 characters, not blank, no blanks around it.
bool ReferenceAcceptable(const QString& reference);

// The chain value before the first row.
QByteArray ChainStart();
// Lower-case hex of HMAC-SHA-256 under key over the previous chain value and
// the row's values; an empty key gives the plain SHA-256 of the older schema.
QByteArray RowHash(const QByteArray& key, const QByteArray& previousHash, const QList<QVariant>& fields);
// 64 lower-case hex digits: the form of every chain value.
bool IsChainValue(const QByteArray& value);

enum class Table { Writes, Logins, Alarms, Migrations, Reports };

// The values a row's chain value covers: those it was made with. A report's
// models column came later; a row from before it holds NULL there.
QList<QVariant> ChainedFields(Table table, const QList<QVariant>& fields);

struct StoredRow {
    QList<QVariant> fields;
    QVariant previousHash;
    QVariant hash;
};

// How a table's chain is checked: under the key (its authenticity), or only
// its form (each row names the one before, values readable) when the key
// cannot be had.
struct ChainRule {
    VerdictForm verdicts = VerdictForm::Codes;
    QByteArray key;            // empty: the plain SHA-256 of the older schema
    bool formOnly = false;     // the key is not at hand: values and links only
};

// Takes the rows of one table in stored order and stops at the first that
// breaks the chain; a row whose content cannot be read breaks it as well.
class ChainChecker {
public:
    ChainChecker(Table table, ChainRule rule) : table_(table), rule_(std::move(rule)) {}

    // False once the chain is broken.
    bool Add(const StoredRow& row);

    qsizetype Rows() const { return rows_; }
    qsizetype Broken() const { return broken_; } // 1-based; 0 while intact
    const QString& Problem() const { return problem_; }
    const QByteArray& Last() const { return previous_; } // the chain value of the last good row

private:
    Table table_;
    ChainRule rule_;
    QByteArray previous_ = ChainStart();
    qsizetype rows_ = 0;
    qsizetype broken_ = 0;
    QString problem_;
};

} // namespace HistoryRows
