/*
 * Keeps the history tables of an SQLite file as hash chains, where a row stores the hash before it
 * and its own. Opening for writing checks the file, brings an older schema up to date and holds
 * the tables to a separate head file with their last id, row count and last hash. Appending
 * commits rows first and rewrites the head afterwards, so the head may lag behind the rows, while
 * rows missing from under it count as damage. Verifying reads the tables again, follows the chains
 * and compares them with the head. The calls share one named connection, the key and the version,
 * and need a successful open first.
 */
#include "history/HistoryDatabase.h"

#include "files/PrivateFile.h"
#include "files/WholeFile.h"
#include "history/HistoryRows.h"
#include "texts/HistoryTexts.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>

#include <algorithm>

namespace {

// A lock held by another program is waited for this long before the rows
// stay in memory for the next try.
constexpr int BusyTimeoutMs = 200;

// Qt's registry of connections is shared by the whole process, and adding a name a second time
// replaces the first connection. The counter gives separate objects separate names.
QAtomicInt connectionCount;

HistoryFault FaultOf(const QSqlError& error)
{
    using Kind = HistoryFault::Kind;
    bool numeric = false;
    // The low byte is SQLite's primary code, and extended codes carry their detail above it: 517,
    // a kind of busy, & 255 leaves 5 and is reported as Locked. Text that is not a number goes to
    // the default by way of -1.
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    switch (numeric ? code : -1) {
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
        return {Kind::ReadOnly, HistoryTexts::ReasonReadOnly()};
    case 13: // SQLITE_FULL
        return {Kind::DiskFull, HistoryTexts::ReasonDiskFull()};
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return {Kind::Locked, HistoryTexts::ReasonLocked()};
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return {Kind::Corrupt, HistoryTexts::ReasonCorrupt()};
    default:
        break;
    }
    // SQLite's own words name tables and statements: only the code reaches the operator.
    return {Kind::Other, HistoryTexts::ReasonOther().arg(error.nativeErrorCode())};
}

// Gives file errors the same kinds as database errors, so a full disk reads the same to the caller
// whether the rows or the head file met it.
HistoryFault FaultOfFile(const FileFault& fault)
{
    using Kind = HistoryFault::Kind;
    switch (fault.Trouble()) {
    case FileTrouble::DiskFull:
        return {Kind::DiskFull, HistoryTexts::ReasonDiskFull()};
    case FileTrouble::NotWritable:
        return {Kind::ReadOnly, HistoryTexts::ReasonReadOnly()};
    case FileTrouble::IsFolder:
        return {Kind::Folder, HistoryTexts::ReasonFolder()};
    default:
        break;
    }
    return {Kind::Other, fault.Reason()};
}

// One byte past the largest head: a file that is too long still comes out longer than a valid head
// can be, and no more of it is read into memory.
constexpr qint64 HeadReadLimit = HistoryHeads::LargestHead + 1;

// Less than this left, and a write fails for want of room.
constexpr qint64 NoRoomBytes = 64 * 1024;

QString Placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

// Names go into the text because SQL cannot bind them; the values are bound. The two marks beyond
// the table's columns are for prev_hash and hash, so three columns give five marks. The id is left
// out, and SQLite assigns it.
QString InsertStatement(const QString& table, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO %1(%2,prev_hash,hash) VALUES(%3)")
        .arg(table, columns.join(u','), Placeholders(columns.size() + 2));
}

// Fixes the positions ReadTable counts on: the id at 0, the table's columns from 1, then the two
// hashes. Ordering by id gives the order in which the chain was built.
QString SelectStatement(const QString& table, const QStringList& columns)
{
    return QStringLiteral("SELECT id,%1,prev_hash,hash FROM %2 ORDER BY id").arg(columns.join(u','), table);
}

QString CreateWrites()
{
    QStringList columns = {QStringLiteral("id INTEGER PRIMARY KEY"), QStringLiteral("time TEXT NOT NULL"),
                           QStringLiteral("operator TEXT NOT NULL"), QStringLiteral("port TEXT NOT NULL"),
                           QStringLiteral("device TEXT NOT NULL"), QStringLiteral("station INTEGER NOT NULL"),
                           QStringLiteral("channel INTEGER NOT NULL")};
    const QStringList& all = HistoryRows::WriteColumns();
    // The six columns after the id are spelled out above, so the register columns begin at index 6
    // of WriteColumns. The two lists must agree, because rows are inserted and selected by the
    // names in WriteColumns. The register columns may be NULL, unlike the others.
    for (qsizetype i = 6; i < 6 + 3 * RegistersPerChannel; ++i)
        columns << all[i] + QStringLiteral(" INTEGER");
    columns << QStringLiteral("verdict TEXT NOT NULL") << QStringLiteral("reason TEXT NOT NULL")
            << QStringLiteral("prev_hash TEXT NOT NULL") << QStringLiteral("hash TEXT NOT NULL");
    return QStringLiteral("CREATE TABLE writes(%1)").arg(columns.join(u','));
}

// INTEGER PRIMARY KEY makes the id the table's rowid: a new row gets one more than the largest id
// present, which keeps id order the same as chain order.
const QString CreateLogins = QStringLiteral(
    "CREATE TABLE logins(id INTEGER PRIMARY KEY, time TEXT NOT NULL, name TEXT NOT NULL, "
    "success INTEGER NOT NULL, prev_hash TEXT NOT NULL, hash TEXT NOT NULL)");

const QString CreateAlarms = QStringLiteral(
    "CREATE TABLE alarms(id INTEGER PRIMARY KEY, time TEXT NOT NULL, channel INTEGER NOT NULL, kind TEXT NOT NULL, "
    "limit_value TEXT NOT NULL, value TEXT NOT NULL, state TEXT NOT NULL, operator TEXT NOT NULL, "
    "prev_hash TEXT NOT NULL, hash TEXT NOT NULL)");

const QString CreateReports = QStringLiteral(
    "CREATE TABLE reports(id INTEGER PRIMARY KEY, time TEXT NOT NULL, operator TEXT NOT NULL, reference TEXT NOT NULL, "
    "reference_due TEXT NOT NULL, write_ids TEXT NOT NULL, models TEXT, prev_hash TEXT NOT NULL, hash TEXT NOT NULL)");
// Rows from before it keep NULL there.
const QString AddModels = QStringLiteral("ALTER TABLE reports ADD COLUMN models TEXT");
// ReadTable puts NULL in place of the column for files below this version, and Migrate adds it to
// keyed ones.
constexpr int ModelsVersion = 4;

const QString CreateMigrations = QStringLiteral(
    "CREATE TABLE migrations(id INTEGER PRIMARY KEY, time TEXT NOT NULL, from_version INTEGER NOT NULL, "
    "to_version INTEGER NOT NULL, prev_hash TEXT NOT NULL, hash TEXT NOT NULL)");

using HistoryRows::Table;

// The tables in the order of the head's lines.
struct TableLayout {
    QString name;
    Table table;
    // Called when the names are needed. The order of this list is the order of the fields in a
    // row, and so of the values given to the hash.
    const QStringList& (*columns)();
    int since; // the schema version that brought it
};
// The index here is also the index into a head's tables, the stored tables, the list of CREATE
// statements in Migrate and TableCaption. A table that is added or moved must take the same place
// in them, or rows would be checked against another table's head.
const std::array<TableLayout, HistoryHeads::TableCount>& Tables()
{
    static const std::array<TableLayout, HistoryHeads::TableCount> tables = {{
        {QStringLiteral("writes"), Table::Writes, HistoryRows::WriteColumns, 1},
        {QStringLiteral("logins"), Table::Logins, HistoryRows::LoginColumns, 1},
        {QStringLiteral("alarms"), Table::Alarms, HistoryRows::AlarmColumns, 2},
        {QStringLiteral("migrations"), Table::Migrations, HistoryRows::MigrationColumns, 3},
        {QStringLiteral("reports"), Table::Reports, HistoryRows::ReportColumns, 3},
    }};
    return tables;
}

// Takes an index into Tables(), not the enum; what lies past 3 is named as reports.
QString TableCaption(std::size_t table)
{
    switch (table) {
    case 0:
        return HistoryTexts::WritesTable();
    case 1:
        return HistoryTexts::LoginsTable();
    case 2:
        return HistoryTexts::AlarmsTable();
    case 3:
        return HistoryTexts::MigrationsTable();
    default:
        break;
    }
    return HistoryTexts::ReportsTable();
}

// False has two meanings: with fault unset the file has no such table, with fault set the question
// itself failed. Callers must look at fault before they call a table gone.
bool HasTable(QSqlDatabase db, const QString& name, std::optional<HistoryFault>& fault)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"))) {
        fault = FaultOf(query.lastError());
        return false;
    }
    query.addBindValue(name);
    if (!query.exec()) {
        fault = FaultOf(query.lastError());
        return false;
    }
    return query.next();
}

// One table's rows as stored, each with its id, in id order.
struct StoredTable {
    // Parallel to rows: ids[n] is the id of rows[n]. Compare finds a row by its id here and then
    // uses the same index there.
    QList<qint64> ids;
    QList<HistoryRows::StoredRow> rows;
};

// A file of version reads as this build's rows: a column it does not have yet reads as NULL.
std::optional<HistoryFault> ReadTable(QSqlDatabase db, const TableLayout& layout, int version, StoredTable& into)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList columns = layout.columns();
    // Relies on models being the last report column. Selecting NULL in its place keeps the number
    // and the positions of the fields, so the loop below and the chain checker need no case for
    // the older table.
    if (layout.table == Table::Reports && version < ModelsVersion)
        columns.last() = QStringLiteral("NULL");
    if (!query.exec(SelectStatement(layout.name, columns)))
        return FaultOf(query.lastError());
    const auto count = static_cast<int>(layout.columns().size());
    while (query.next()) {
        HistoryRows::StoredRow row;
        row.fields.reserve(count);
        // The fields sit at 1 to count: with three columns the previous hash is at 4 and the row's
        // own at 5.
        for (int i = 1; i <= count; ++i)
            row.fields << query.value(i);
        row.previousHash = query.value(count + 1);
        row.hash = query.value(count + 2);
        into.ids << query.value(0).toLongLong();
        into.rows << row;
    }
    // next() returns false at the end and on an error alike. Without this check a table whose
    // reading broke off would pass for a shorter one.
    if (query.lastError().isValid())
        return FaultOf(query.lastError());
    return std::nullopt;
}

// The head a table's rows give.
HistoryHeads::TableHead HeadOf(const StoredTable& table)
{
    // An empty table has a head too: id 0, no rows, and the value its first row will link from.
    // CurrentHead gives the same for an empty table, so the two can be compared.
    if (table.rows.isEmpty())
        return {0, 0, HistoryRows::ChainStart()};
    return {table.ids.last(), table.rows.size(), table.rows.last().hash.toString().toLatin1()};
}

// The head's table against the file's: holds when the file has every row the
// head names (and perhaps more, written after the head when the console
// stopped in between) with the chain value the head names at its last.
HistoryDatabase::Against Compare(const HistoryHeads::TableHead& head, const StoredTable& table)
{
    using Against = HistoryDatabase::Against;
    // A head that names no rows promises nothing, and rows found now count as written after it.
    if (head.rows == 0)
        return Against::Holds;
    if (table.rows.isEmpty())
        return Against::Emptied;
    const qsizetype at = table.ids.indexOf(head.lastId);
    // at + 1 is how many rows the file has up to the head's last one. For a head of 10 rows ending
    // at id 10, a file with ids 1 to 12 finds it at 9 and 10 rows hold; with id 4 gone it is found
    // at 8, and 9 is too few.
    if (at < 0 || at + 1 < head.rows)
        return Against::CutOff;
    // A hash takes in the one before it, so once the chain has been checked this one value stands
    // for the rows up to it.
    if (table.rows[at].hash.toString().toLatin1() != head.chain)
        return Against::Differs;
    return Against::Holds;
}

} // namespace

HistoryDatabase::HistoryDatabase() : connection_(QStringLiteral("history-%1").arg(connectionCount.fetchAndAddRelaxed(1)))
{
}

HistoryDatabase::~HistoryDatabase()
{
    Close();
}

void HistoryDatabase::Close()
{
    // Makes a second close, or one on an object that was not opened, do nothing; the opening calls
    // and the destructor rely on that.
    if (!QSqlDatabase::contains(connection_))
        return;
    // The false keeps Qt from opening the connection just to hand it over. This temporary handle
    // is gone by the next line, which matters because Qt wants no handle or query left when a
    // connection is removed.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    open_ = false;
}

std::optional<HistoryFault> HistoryDatabase::OpenForWriting(const QString& path, const QByteArray& key)
{
    Close();
    // Refused before the disk is touched, so a missing key leaves no empty file behind.
    if (key.isEmpty())
        return HistoryFault{HistoryFault::Kind::NoKey, HistoryTexts::ReasonNoKey()};
    const QFileInfo info(path);
    if (info.isDir())
        return HistoryFault{HistoryFault::Kind::Folder, HistoryTexts::ReasonFolder()};
    // SQLite gives its journal and index the file's own permissions.
    if (const int code = info.exists() ? 0 : CreatePrivateFile(path))
        return FaultOfFile(FileFault{FileStep::Open, code});
    // Must be set before Open, whose CheckHead and Migrate already work with it.
    key_ = key;
    return Open(path, false);
}

std::optional<HistoryFault> HistoryDatabase::OpenForReading(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return HistoryFault{HistoryFault::Kind::Folder, HistoryTexts::ReasonFolder()};
    if (!info.exists())
        return HistoryFault{HistoryFault::Kind::Missing, HistoryTexts::ReasonMissing()};
    // SQLite would open an empty file as a valid new database, so it is told apart here by its
    // size.
    if (info.size() == 0)
        return HistoryFault{HistoryFault::Kind::Empty, HistoryTexts::ReasonEmpty()};
    return Open(path, true);
}

// Both modes pass the version and damage checks; writing then goes on to the journal mode, the
// migration and the head. A failure on the way closes the connection again, so a caller that gets
// a fault has no open history.
std::optional<HistoryFault> HistoryDatabase::Open(const QString& path, bool readOnly)
{
    Close();
    path_ = path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        // For reading this becomes QSQLITE_BUSY_TIMEOUT=200;QSQLITE_OPEN_READONLY. With the second
        // option SQLite refuses writes and does not create a file that is absent.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                 .arg(BusyTimeoutMs)
                                 .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!db.open()) {
            const HistoryFault fault = FaultOf(db.lastError());
            Close();
            return fault;
        }
    }
    open_ = true;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // The order matters: the error is read before the query is cleared, which would lose it, and
    // the query is cleared before Close, because a live one still holds the connection.
    auto fail = [this, &query](std::optional<HistoryFault> fault = std::nullopt) {
        const HistoryFault found = fault ? *fault : FaultOf(query.lastError());
        query = QSqlQuery();
        Close();
        return found;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return fail();
    version_ = query.value(0).toInt();
    // Refused for reading too: this build knows the tables and the row format up to SchemaVersion,
    // not what a later one made of them.
    if (version_ > SchemaVersion)
        return fail(HistoryFault{HistoryFault::Kind::Newer, HistoryTexts::ReasonNewer().arg(version_).arg(SchemaVersion)});
    // A damaged file is never written to: whatever it still holds stays.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return fail();
    if (query.value(0).toString() != QStringLiteral("ok"))
        return fail(HistoryFault{HistoryFault::Kind::Corrupt, HistoryTexts::ReasonCorrupt()});
    if (readOnly) {
        // SQLite starts user_version at 0 and Migrate sets it in the same transaction that makes
        // the tables. A 0 is therefore a database without a finished history, which only opening
        // for writing can fill.
        if (version_ == 0)
            return fail(HistoryFault{HistoryFault::Kind::Corrupt, HistoryTexts::ReasonNoHistory()});
        return std::nullopt;
    }
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return fail();
    if (query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return fail(HistoryFault{HistoryFault::Kind::ReadOnly, HistoryTexts::ReasonReadOnly()});
    // In WAL mode FULL syncs the log at each commit. With a weaker setting a power cut could take
    // back rows whose head is already on the disk, and CheckHead would then refuse the file as
    // shorter than its head.
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return fail();
    query = QSqlQuery();
    // A keyed file is held to its head before a migration adds to it.
    std::optional<HistoryFault> fault =
        version_ >= KeyedVersion && version_ < SchemaVersion ? CheckHead() : std::nullopt;
    if (!fault)
        fault = Migrate();
    // For a file already at the current schema this is the one check of its head, since Migrate
    // returns early. After a migration it reads back the head just written.
    if (!fault)
        fault = CheckHead();
    if (fault) {
        Close();
        return fault;
    }
    return std::nullopt;
}

// A new file gets every table at once; an older one has its chain checked as
// it was made, then its verdicts turned into codes and every row re-chained
// under the key, with a row of the migrations table saying so: all in one
// transaction, so a failure leaves the file as it was.
std::optional<HistoryFault> HistoryDatabase::Migrate()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery query(db);
    // IMMEDIATE takes the write lock at once, so two programs cannot migrate the same file
    // together: the second waits up to BusyTimeoutMs and then gets a Locked fault.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return FaultOf(query.lastError());
    std::optional<HistoryFault> fault;
    // The fault is built as the argument, before the ROLLBACK runs, so the rollback cannot replace
    // the error that is reported.
    auto fail = [&db](std::optional<HistoryFault> found) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return found;
    };
    // Read again under the lock, because another program may have migrated the file since Open
    // looked.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return fail(FaultOf(query.lastError()));
    const int version = query.value(0).toInt();
    // Nothing has been changed yet; the rollback just lets go of the lock.
    if (version == SchemaVersion) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        version_ = version;
        return std::nullopt;
    }
    std::array<StoredTable, HistoryHeads::TableCount> stored;
    if (version > 0) {
        for (std::size_t i = 0; i < Tables().size(); ++i) {
            const TableLayout& layout = Tables()[i];
            // A version 2 file is asked for writes, logins and alarms; migrations and reports came
            // with 3 and are made below.
            if (layout.since > version)
                continue;
            if (!HasTable(db, layout.name, fault))
                return fail(fault ? fault : HistoryFault{HistoryFault::Kind::Broken,
                                                         HistoryTexts::ReasonOldTableGone().arg(TableCaption(i))});
            if ((fault = ReadTable(db, layout, version, stored[i])))
                return fail(fault);
            const bool keyed = version >= KeyedVersion;
            // Rows are checked by the rules they were written under: verdicts as words and an
            // empty key before KeyedVersion, codes and key_ from then on. The last value is false
            // because a key is at hand; Verify sets it for a keyed file checked without one.
            HistoryRows::ChainChecker checker(
                layout.table, {keyed ? HistoryRows::VerdictForm::Codes : HistoryRows::VerdictForm::Words,
                             keyed ? key_ : QByteArray(), false});
            // The check comes before the first change. New hashes put over a broken chain would
            // make it look whole, so one bad row stops the migration.
            for (const HistoryRows::StoredRow& row : stored[i].rows) {
                if (!checker.Add(row))
                    return fail(HistoryFault{HistoryFault::Kind::Broken,
                                             HistoryTexts::ReasonOldChainBroken().arg(TableCaption(i)).arg(checker.Broken())});
            }
        }
    }
    // In the order of Tables(), which the loop below relies on.
    const std::array<QString, HistoryHeads::TableCount> creates = {CreateWrites(), CreateLogins, CreateAlarms,
                                                                   CreateMigrations, CreateReports};
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        // A new file, version 0, gets the five tables; a version 2 file gets migrations and
        // reports and keeps its other three.
        if (Tables()[i].since > version && !query.exec(creates[i]))
            return fail(FaultOf(query.lastError()));
    }
    // A reports table made just above has models already, and adding a column twice is an error.
    // So the change is limited to keyed files from before version 4.
    if (version >= KeyedVersion && version < ModelsVersion && !query.exec(AddModels))
        return fail(FaultOf(query.lastError()));
    // A keyed file's rows keep their chain values: heads printed before still hold.
    for (std::size_t i = 0; i < Tables().size() && version < KeyedVersion; ++i) {
        const TableLayout& layout = Tables()[i];
        QSqlQuery update(db);
        const bool writes = layout.table == Table::Writes;
        // Writes take four values, the verdict, both hashes and the id; the other tables take
        // three. The binding below must follow that order.
        if (!update.prepare(QStringLiteral("UPDATE %1 SET %2prev_hash=?,hash=? WHERE id=?")
                                .arg(layout.name, writes ? QStringLiteral("verdict=?,") : QString())))
            return fail(FaultOf(update.lastError()));
        QByteArray previous = HistoryRows::ChainStart();
        // A new hash changes what the next row links to, so a table is redone from its first row
        // on. The ids stay as they were.
        for (qsizetype r = 0; r < stored[i].rows.size(); ++r) {
            QList<QVariant> fields = stored[i].rows[r].fields;
            if (writes) {
                // The chain held, so every row parses.
                fields = HistoryRows::WriteFields(
                    *HistoryRows::ParseWrite(fields, HistoryRows::VerdictForm::Words).entry);
                // The verdict is second to last, with the reason after it. It is the one field
                // whose stored form changes, so it is the one written back.
                update.addBindValue(fields[fields.size() - 2]);
            }
            // Hashed over the converted fields, not the ones read: later checks of this file see
            // the codes.
            const QByteArray hash = HistoryRows::RowHash(key_, previous, fields);
            update.addBindValue(QString::fromLatin1(previous));
            update.addBindValue(QString::fromLatin1(hash));
            update.addBindValue(stored[i].ids[r]);
            if (!update.exec())
                return fail(FaultOf(update.lastError()));
            previous = hash;
        }
    }
    // A new file has nothing to tell of. The row is added inside this transaction, after the loop
    // above, and is chained under the key like those that follow it.
    if (version > 0) {
        if ((fault = AddRows(QStringLiteral("migrations"), HistoryRows::MigrationColumns(),
                             {HistoryRows::MigrationFields({QDateTime::currentDateTime(), version, SchemaVersion})})))
            return fail(fault);
    }
    // PRAGMA takes no bound value; the number is this build's own constant.
    if (!query.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion)) ||
        !query.exec(QStringLiteral("COMMIT")))
        return fail(FaultOf(query.lastError()));
    // Set only after the commit, since ReadWrites and Verify choose the verdict form and the
    // tables to expect by it.
    version_ = SchemaVersion;
    // The head is a file of its own and cannot be part of the transaction, so it follows the
    // commit.
    return WriteHead();
}

// Takes the head from the tables as they stand in the file. It asks for each table of Tables(), so
// a file that lacks one gives a fault.
std::optional<HistoryFault> HistoryDatabase::CurrentHead(HistoryHeads::Head& head)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        QSqlQuery query(db);
        // The count, the largest id and the last hash come from one statement and so from one
        // state of the table, even while another program adds rows. Both %1 are filled by the
        // single arg.
        if (!query.exec(QStringLiteral("SELECT count(*), max(id), (SELECT hash FROM %1 ORDER BY id DESC LIMIT 1) FROM %1")
                            .arg(Tables()[i].name)) ||
            !query.next())
            return FaultOf(query.lastError());
        const qint64 rows = query.value(0).toLongLong();
        // max(id) and the hash are NULL for an empty table, so its head is spelled out, with the
        // same values as in HeadOf.
        head.tables[i] = rows == 0 ? HistoryHeads::TableHead{0, 0, HistoryRows::ChainStart()}
                                   : HistoryHeads::TableHead{query.value(1).toLongLong(), rows,
                                                             query.value(2).toString().toLatin1()};
    }
    return std::nullopt;
}

// None stands for a closed file and for a failed query alike; the fault itself is dropped here.
std::optional<QByteArray> HistoryDatabase::HeadText()
{
    HistoryHeads::Head head;
    if (!open_ || CurrentHead(head))
        return std::nullopt;
    return HistoryHeads::HeadText(head, key_);
}

// Call it after the commit, not before. WriteWholeFile leaves either the old head or the new one,
// and an old one still passes: CheckHead accepts a file that has gone on past its head.
std::optional<HistoryFault> HistoryDatabase::WriteHead()
{
    HistoryHeads::Head head;
    if (std::optional<HistoryFault> fault = CurrentHead(head))
        return fault;
    if (const std::optional<FileFault> fault = WriteWholeFile(HistoryHeads::HeadPathOf(path_),
                                                              HistoryHeads::HeadText(head, key_),
                                                              PrivateOptions()))
        return FaultOfFile(*fault);
    return std::nullopt;
}

// Rows are only ever added to a file whose head is there, made under this
// key, and held by the file: a file cut short is never written on, so the
// next check still sees it.
std::optional<HistoryFault> HistoryDatabase::CheckHead()
{
    const QString path = HistoryHeads::HeadPathOf(path_);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return HistoryFault{HistoryFault::Kind::Broken, HistoryTexts::ReasonHeadMissing().arg(path)};
    const HistoryHeads::ParsedHead parsed = HistoryHeads::ParseHead(file.read(HeadReadLimit));
    if (!parsed.head)
        return HistoryFault{HistoryFault::Kind::Broken, HistoryTexts::ReasonHeadUnreadable().arg(path, parsed.problem)};
    // Comes before the numbers in the head are used: a head made under another key says nothing
    // about this file.
    if (!HistoryHeads::MacHolds(*parsed.head, key_))
        return HistoryFault{HistoryFault::Kind::Broken, HistoryTexts::ReasonOtherKey().arg(path)};
    // Needed at the end, to tell whether the file has rows beyond its head.
    HistoryHeads::Head current;
    if (std::optional<HistoryFault> fault = CurrentHead(current))
        return fault;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const HistoryHeads::TableHead& noted = parsed.head->tables[i];
        // The table was empty when the head was written, so there is no row to look for.
        if (noted.rows == 0)
            continue;
        QSqlQuery at(db);
        // Asks for what Compare looks up in memory: the hash at the head's last id and the number
        // of rows up to it. A head of 10 rows ending at id 10 holds in a file of 12, where the
        // count is 10; with an earlier row gone it is 9.
        at.prepare(QStringLiteral("SELECT hash, (SELECT count(*) FROM %1 WHERE id <= ?) FROM %1 WHERE id = ?")
                       .arg(Tables()[i].name));
        at.addBindValue(noted.lastId);
        at.addBindValue(noted.lastId);
        if (!at.exec())
            return FaultOf(at.lastError());
        // No result means the row the head ends at is gone; another count means rows before it
        // are.
        if (!at.next() || at.value(1).toLongLong() != noted.rows)
            return HistoryFault{HistoryFault::Kind::Broken,
                                HistoryTexts::ReasonShorterThanHead().arg(TableCaption(i), path)};
        // Compares a stored value and recomputes no hash, so a row changed in place with its hash
        // left alone passes here. Following the whole chain is left to Verify.
        if (at.value(0).toString().toLatin1() != noted.chain)
            return HistoryFault{HistoryFault::Kind::Broken, HistoryTexts::ReasonHeadDiffers().arg(TableCaption(i), path)};
    }
    // The console stopped between a commit and its head.
    return current.tables == parsed.head->tables ? std::nullopt : WriteHead();
}

std::optional<HistoryFault> HistoryDatabase::Append(const QList<WriteEntry>& writes, const QList<LoginEntry>& logins,
                                                    const QList<AlarmEntry>& alarms)
{
    if (!open_)
        return HistoryFault{HistoryFault::Kind::Other, HistoryTexts::ReasonOther().arg(QString())};
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        QSqlQuery begin(db);
        // The write lock is taken before AddRows reads the last hash. Otherwise two programs could
        // link their rows to the same one and break the chain.
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return FaultOf(begin.lastError());
    }
    auto add = [this](const QString& table, const QStringList& columns, const QList<QList<QVariant>>& rows) {
        return AddRows(table, columns, rows);
    };
    QList<QList<QVariant>> writeRows;
    for (const WriteEntry& entry : writes)
        writeRows << HistoryRows::WriteFields(entry);
    QList<QList<QVariant>> loginRows;
    for (const LoginEntry& entry : logins)
        loginRows << HistoryRows::LoginFields(entry);
    QList<QList<QVariant>> alarmRows;
    for (const AlarmEntry& entry : alarms)
        alarmRows << HistoryRows::AlarmFields(entry);
    // The three tables go in together or not at all: the first fault skips the rest and the
    // commit.
    std::optional<HistoryFault> fault = add(QStringLiteral("writes"), HistoryRows::WriteColumns(), writeRows);
    if (!fault)
        fault = add(QStringLiteral("logins"), HistoryRows::LoginColumns(), loginRows);
    if (!fault)
        fault = add(QStringLiteral("alarms"), HistoryRows::AlarmColumns(), alarmRows);
    QSqlQuery end(db);
    if (!fault && !end.exec(QStringLiteral("COMMIT")))
        fault = FaultOf(end.lastError());
    if (fault) {
        // Needed after a failed COMMIT too. SQLite keeps the transaction open when a commit meets
        // a lock, and the next BEGIN on this connection would fail inside it.
        end.exec(QStringLiteral("ROLLBACK"));
        return fault;
    }
    // The rows are in; a head that could not follow them is written with the
    // next rows, and until then the check sees the file ahead of its head.
    WriteHead();
    return std::nullopt;
}

// Inside the caller's transaction: nothing of one that failed half way stays.
std::optional<HistoryFault> HistoryDatabase::AddRows(const QString& table, const QStringList& columns,
                                                     const QList<QList<QVariant>>& rows)
{
    // Append passes empty lists for tables with nothing new, and they cost no query.
    if (rows.isEmpty())
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery last(db);
    // Read from the file rather than remembered, because another program may have added rows
    // since. The caller's write lock keeps the answer true until the commit.
    if (!last.exec(QStringLiteral("SELECT hash FROM %1 ORDER BY id DESC LIMIT 1").arg(table)))
        return FaultOf(last.lastError());
    // The first row of a table links to the fixed start value, as ChainStart is also the chain of
    // an empty table's head.
    QByteArray previous = last.next() ? last.value(0).toString().toLatin1() : HistoryRows::ChainStart();
    QSqlQuery insert(db);
    if (!insert.prepare(InsertStatement(table, columns)))
        return FaultOf(insert.lastError());
    for (const QList<QVariant>& fields : rows) {
        // The id is not given to the hash; SQLite assigns it at the insert. What binds a row to
        // its place is the hash before it.
        const QByteArray hash = HistoryRows::RowHash(key_, previous, fields);
        for (const QVariant& value : fields)
            insert.addBindValue(value);
        // Bound in the order of InsertStatement: the columns, the previous hash, the row's own. Qt
        // counts positions anew after exec, so the one prepared statement serves the whole batch.
        insert.addBindValue(QString::fromLatin1(previous));
        insert.addBindValue(QString::fromLatin1(hash));
        if (!insert.exec())
            return FaultOf(insert.lastError());
        // In a batch of three the second row stores the first one's hash as its prev_hash, and the
        // third stores the second's.
        previous = hash;
    }
    return std::nullopt;
}

HistoryDatabase::Recorded HistoryDatabase::AppendReport(const ReportEntry& report)
{
    Recorded recorded;
    if (!open_) {
        recorded.fault = HistoryFault{HistoryFault::Kind::Other, HistoryTexts::ReasonOther().arg(QString())};
        return recorded;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        recorded.fault = FaultOf(query.lastError());
        return recorded;
    }
    recorded.fault = AddRows(QStringLiteral("reports"), HistoryRows::ReportColumns(), {HistoryRows::ReportFields(report)});
    if (!recorded.fault && !query.exec(QStringLiteral("COMMIT")))
        recorded.fault = FaultOf(query.lastError());
    if (recorded.fault) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return recorded;
    }
    // From here on the report is committed, and a fault no longer takes it back: it says that the
    // head could not be read or written. Append ignores such a failure, but here it goes to the
    // caller, with the id and the head text already filled in if only the writing failed.
    HistoryHeads::Head head;
    if ((recorded.fault = CurrentHead(head)))
        return recorded;
    recorded.id = head.tables[HistoryHeads::ReportsAt].lastId;
    recorded.head = HistoryHeads::HeadText(head, key_);
    // The certificate names this head: the file beside must name it as well.
    recorded.fault = WriteHead();
    return recorded;
}

HistoryDatabase::Writes HistoryDatabase::ReadWrites(qint64 afterId)
{
    Writes read;
    // Starts at the caller's mark, so lastId stays put when there is nothing new and can be passed
    // as the next afterId.
    read.lastId = afterId;
    if (!open_) {
        read.fault = HistoryFault{HistoryFault::Kind::Other, HistoryTexts::ReasonOther().arg(QString())};
        return read;
    }
    std::optional<HistoryFault> missing;
    // Asked first, so that a missing table is reported as such and not as a failed SELECT.
    if (!HasTable(QSqlDatabase::database(connection_, false), QStringLiteral("writes"), missing)) {
        read.fault = missing ? missing
                             : HistoryFault{HistoryFault::Kind::Broken,
                                            HistoryTexts::ReasonTableGone().arg(HistoryTexts::WritesTable())};
        return read;
    }
    // A file opened for reading is not migrated and may still hold verdicts as words. One opened
    // for writing has reached the current schema.
    const HistoryRows::VerdictForm form =
        version_ < KeyedVersion ? HistoryRows::VerdictForm::Words : HistoryRows::VerdictForm::Codes;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // The rows are gone through once, so Qt need not keep those already read.
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT id,%1 FROM writes WHERE id > ? ORDER BY id")
                           .arg(HistoryRows::WriteColumns().join(u','))))
        read.fault = FaultOf(query.lastError());
    query.addBindValue(afterId);
    // A failed prepare leaves by this return as well, with its own error kept.
    if (read.fault || !query.exec()) {
        if (!read.fault)
            read.fault = FaultOf(query.lastError());
        return read;
    }
    const auto columns = static_cast<int>(HistoryRows::WriteColumns().size());
    while (query.next()) {
        const qint64 row = query.value(0).toLongLong();
        // Moves past a row that cannot be read too, so a caller that goes on from lastId does not
        // meet it again.
        read.lastId = std::max(read.lastId, row);
        QList<QVariant> fields;
        fields.reserve(columns);
        for (int i = 1; i <= columns; ++i)
            fields << query.value(i);
        HistoryRows::Parsed<WriteEntry> parsed = HistoryRows::ParseWrite(fields, form);
        if (parsed.entry) {
            parsed.entry->id = row;
            read.entries << *parsed.entry;
        } else if (!read.fault) {
            // The first unreadable row is the one reported, and reading goes on: entries and a
            // fault can come back together.
            read.fault = HistoryFault{HistoryFault::Kind::Corrupt, HistoryTexts::RowUnreadable().arg(row).arg(parsed.problem)};
        }
    }
    // The loop also ends on an error. A fault already noted for a row is not replaced by it.
    if (query.lastError().isValid() && !read.fault)
        read.fault = FaultOf(query.lastError());
    return read;
}

// Goes through the tables first and the head second, and returns at the first thing wrong. The
// result says which: fault when something could not be read, brokenTable when a chain breaks,
// against when the head and the file disagree.
HistoryDatabase::Verification HistoryDatabase::Verify(const QByteArray& key, const std::optional<QByteArray>& head)
{
    Verification result;
    result.version = version_;
    if (!open_) {
        result.fault = HistoryFault{HistoryFault::Kind::Other, HistoryTexts::ReasonOther().arg(QString())};
        return result;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const bool keyed = version_ >= KeyedVersion;
    // An older file is checked by words and without a key. A keyed file is checked by codes under
    // the given key, and if that is empty the last value tells the checker that the key is
    // lacking.
    const HistoryRows::ChainRule rule{keyed ? HistoryRows::VerdictForm::Codes : HistoryRows::VerdictForm::Words,
                                      keyed ? key : QByteArray(), keyed && key.isEmpty()};
    std::array<StoredTable, HistoryHeads::TableCount> stored;
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const TableLayout& layout = Tables()[i];
        // Nothing has been read into stored[i] yet, so this is the head of an empty table. It
        // stays for a table the file's version does not have, and for one the check does not get
        // through.
        result.head.tables[i] = HeadOf(stored[i]);
        if (layout.since > version_)
            continue;
        if (!HasTable(db, layout.name, result.fault)) {
            if (!result.fault) {
                // The query worked and the table is not there, though this version should have it:
                // a finding about the file, not a failure to read it.
                result.against = Against::Dropped;
                result.againstTable = i;
            }
            return result;
        }
        if ((result.fault = ReadTable(db, layout, version_, stored[i])))
            return result;
        HistoryRows::ChainChecker checker(layout.table, rule);
        for (const HistoryRows::StoredRow& row : stored[i].rows) {
            if (!checker.Add(row)) {
                result.brokenTable = i;
                result.broken = checker.Broken();
                return result;
            }
            // The checker has accepted the row, which is what the dereference below relies on.
            if (layout.table == Table::Migrations)
                result.migrations << *HistoryRows::ParseMigration(row.fields).entry;
        }
        result.rows[i] = stored[i].rows.size();
        result.head.tables[i] = HeadOf(stored[i]);
    }
    // Reached only when the chains held. It is true only if they were also checked under a key.
    result.authentic = keyed && !key.isEmpty();
    // Files from before KeyedVersion are not held to a head; a sound chain is the whole of their
    // check.
    if (!keyed)
        return result;
    // A head handed in by the caller takes the place of the file beside the database, which is
    // then not read.
    std::optional<QByteArray> text = head;
    if (!text) {
        QFile file(HistoryHeads::HeadPathOf(path_));
        if (!file.open(QIODevice::ReadOnly)) {
            result.against = Against::NoHead;
            return result;
        }
        text = file.read(HeadReadLimit);
    }
    const HistoryHeads::ParsedHead parsed = HistoryHeads::ParseHead(*text);
    if (!parsed.head) {
        result.against = Against::HeadUnreadable;
        result.headProblem = parsed.problem;
        return result;
    }
    // Without a key the MAC cannot be checked. The head is still compared below, and authentic is
    // already false to say what that is worth.
    if (!key.isEmpty() && !HistoryHeads::MacHolds(*parsed.head, key)) {
        result.against = Against::HeadForged;
        return result;
    }
    // Works on the rows read above. The first table that does not hold ends it, and its row count
    // in the head is kept for the message.
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        const Against against = Compare(parsed.head->tables[i], stored[i]);
        if (against != Against::Holds) {
            result.against = against;
            result.againstTable = i;
            result.headRows = parsed.head->tables[i].rows;
            return result;
        }
    }
    return result;
}

// Turns the findings of Verify into one outcome and its text. A failure gives a single message; a
// file that passed gets a total, one line per table, its migrations and a note on how far the
// check went.
HistoryCheck VerifyHistoryFile(const QString& path, const QByteArray& key, const QString& keyProblem,
                               const std::optional<QByteArray>& head)
{
    using Against = HistoryDatabase::Against;
    using Outcome = HistoryCheck::Outcome;
    HistoryDatabase database;
    std::optional<HistoryFault> fault = database.OpenForReading(path);
    HistoryDatabase::Verification v;
    if (!fault) {
        v = database.Verify(key, head);
        // A file that would not open and one that broke off while being read end in the same
        // message.
        fault = v.fault;
    }
    if (fault)
        return {Outcome::Broken, HistoryTexts::VerifyUnreadable().arg(path, fault->reason)};
    // An optional, because index 0 is a table too: a break in writes must not look like no break.
    if (v.brokenTable)
        return {Outcome::Broken, HistoryTexts::VerifyBroken().arg(path, TableCaption(*v.brokenTable)).arg(v.broken)};
    // Used by the cases Dropped, Emptied, CutOff and Differs, for which Verify has set
    // againstTable.
    const QString table = TableCaption(v.againstTable);
    const qsizetype rows = v.rows[v.againstTable];
    switch (v.against) {
    case Against::Holds:
        break;
    case Against::Dropped:
        return {Outcome::Broken, HistoryTexts::VerifyDropped().arg(path, table)};
    case Against::NoHead:
        return {Outcome::Broken, HistoryTexts::VerifyNoHead().arg(path, HistoryHeads::HeadPathOf(path))};
    case Against::HeadUnreadable:
        return {Outcome::Broken, HistoryTexts::VerifyHeadUnreadable().arg(path, v.headProblem)};
    case Against::HeadForged:
        return {Outcome::Broken, HistoryTexts::VerifyHeadForged().arg(path)};
    case Against::Emptied:
        return {Outcome::Broken, HistoryTexts::VerifyEmptied().arg(path, table).arg(v.headRows)};
    case Against::CutOff:
        return {Outcome::Broken, HistoryTexts::VerifyCutOff().arg(path, table).arg(v.headRows).arg(rows)};
    case Against::Differs:
        return {Outcome::Broken, HistoryTexts::VerifyHeadDiffers().arg(path, table)};
    }
    qsizetype total = 0;
    for (qsizetype count : v.rows)
        total += count;
    QStringList lines = {HistoryTexts::VerifyIntact().arg(path).arg(total)};
    for (std::size_t i = 0; i < Tables().size(); ++i) {
        // Taken from the rows just read, not from the head file, so the line can be held against a
        // head kept elsewhere.
        const HistoryHeads::TableHead& t = v.head.tables[i];
        lines << HistoryTexts::VerifyTableHead()
                     .arg(TableCaption(i))
                     .arg(t.rows)
                     .arg(t.lastId)
                     .arg(QString::fromLatin1(t.chain));
    }
    for (const MigrationEntry& migration : v.migrations)
        lines << HistoryTexts::VerifyMigrated().arg(migration.fromVersion).arg(migration.toVersion).arg(StoredTime(migration.time));
    Outcome outcome = Outcome::Intact;
    // An older file stays Intact, with its version named: its chain held, but no key or head was
    // part of the check.
    if (v.version < HistoryDatabase::KeyedVersion) {
        lines << HistoryTexts::VerifyOlderSchema().arg(v.version);
    } else if (!v.authentic) {
        // authentic is false here because no key was given. The caller's keyProblem says why, and
        // the outcome drops from Intact though nothing was found broken.
        lines << HistoryTexts::VerifyNotAuthenticated().arg(keyProblem);
        outcome = Outcome::NotAuthenticated;
    }
    return {outcome, lines.join(u'\n')};
}

HistoryFault OnItsDisk(HistoryFault fault, const QString& path)
{
    // A kind that is already known says more than the free space could; the second look is for
    // faults FaultOf or FaultOfFile could not place.
    if (fault.kind != HistoryFault::Kind::Other)
        return fault;
    // Asks about the folder, so the answer does not depend on the file being there.
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    // An invalid storage reports -1 bytes, which would pass for a full disk without the first
    // test. The limit is 65536 bytes: with 50000 left the fault becomes DiskFull, with 70000 it
    // stays as it was.
    if (disk.isValid() && disk.bytesAvailable() < NoRoomBytes)
        return {HistoryFault::Kind::DiskFull, HistoryTexts::ReasonDiskFull()};
    return fault;
}
