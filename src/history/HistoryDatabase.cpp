#include "history/HistoryDatabase.h"

#include "history/HistoryRows.h"
#include "texts/HistoryTexts.h"

#include <QAtomicInt>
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

QAtomicInt connectionCount;

HistoryFault FaultOf(const QSqlError& error)
{
    using Kind = HistoryFault::Kind;
    bool numeric = false;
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
    return {Kind::Other, HistoryTexts::ReasonOther().arg(error.text())};
}

// Less than this left, and a write fails for want of room.
constexpr qint64 NoRoomBytes = 64 * 1024;

QString Placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

QString InsertStatement(const QString& table, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO %1(%2,prev_hash,hash) VALUES(%3)")
        .arg(table, columns.join(u','), Placeholders(columns.size() + 2));
}

QString SelectStatement(const QString& table, const QStringList& columns, bool withHashes)
{
    return QStringLiteral("SELECT %1%2 FROM %3 ORDER BY id")
        .arg(columns.join(u','), withHashes ? QStringLiteral(",prev_hash,hash") : QString(), table);
}

QString CreateWrites()
{
    QStringList columns = {QStringLiteral("id INTEGER PRIMARY KEY"), QStringLiteral("time TEXT NOT NULL"),
                           QStringLiteral("operator TEXT NOT NULL"), QStringLiteral("port TEXT NOT NULL"),
                           QStringLiteral("device TEXT NOT NULL"), QStringLiteral("station INTEGER NOT NULL"),
                           QStringLiteral("channel INTEGER NOT NULL")};
    const QStringList& all = HistoryRows::WriteColumns();
    for (qsizetype i = 6; i < 6 + 3 * RegistersPerChannel; ++i)
        columns << all[i] + QStringLiteral(" INTEGER");
    columns << QStringLiteral("verdict TEXT NOT NULL") << QStringLiteral("reason TEXT NOT NULL")
            << QStringLiteral("prev_hash TEXT NOT NULL") << QStringLiteral("hash TEXT NOT NULL");
    return QStringLiteral("CREATE TABLE writes(%1)").arg(columns.join(u','));
}

const QString CreateLogins = QStringLiteral(
    "CREATE TABLE logins(id INTEGER PRIMARY KEY, time TEXT NOT NULL, name TEXT NOT NULL, "
    "success INTEGER NOT NULL, prev_hash TEXT NOT NULL, hash TEXT NOT NULL)");

const QString CreateAlarms = QStringLiteral(
    "CREATE TABLE alarms(id INTEGER PRIMARY KEY, time TEXT NOT NULL, channel INTEGER NOT NULL, kind TEXT NOT NULL, "
    "limit_value TEXT NOT NULL, value TEXT NOT NULL, state TEXT NOT NULL, operator TEXT NOT NULL, "
    "prev_hash TEXT NOT NULL, hash TEXT NOT NULL)");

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
    if (!QSqlDatabase::contains(connection_))
        return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    open_ = false;
}

std::optional<HistoryFault> HistoryDatabase::OpenForWriting(const QString& path)
{
    return Open(path, false);
}

std::optional<HistoryFault> HistoryDatabase::OpenForReading(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return HistoryFault{HistoryFault::Kind::Missing, HistoryTexts::ReasonMissing()};
    return Open(path, true);
}

std::optional<HistoryFault> HistoryDatabase::Open(const QString& path, bool readOnly)
{
    Close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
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
    auto fail = [this, &query](std::optional<HistoryFault> fault = std::nullopt) {
        const HistoryFault found = fault ? *fault : FaultOf(query.lastError());
        query = QSqlQuery();
        Close();
        return found;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return fail();
    const int version = query.value(0).toInt();
    if (version > SchemaVersion)
        return fail(HistoryFault{HistoryFault::Kind::Newer, HistoryTexts::ReasonNewer().arg(version).arg(SchemaVersion)});
    // A damaged file is never written to: whatever it still holds stays.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return fail();
    if (query.value(0).toString() != QStringLiteral("ok"))
        return fail(HistoryFault{HistoryFault::Kind::Corrupt, HistoryTexts::ReasonCorrupt()});
    if (readOnly)
        return std::nullopt;
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return fail();
    if (query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return fail(HistoryFault{HistoryFault::Kind::ReadOnly, HistoryTexts::ReasonReadOnly()});
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return fail();
    query = QSqlQuery();
    if (const std::optional<HistoryFault> fault = Migrate()) {
        Close();
        return fault;
    }
    return std::nullopt;
}

// Each step takes the schema one version further, inside one transaction with
// the version it reaches.
std::optional<HistoryFault> HistoryDatabase::Migrate()
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return FaultOf(query.lastError());
    auto fail = [&query] {
        const HistoryFault fault = FaultOf(query.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        return fault;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return fail();
    const int version = query.value(0).toInt();
    if (version < 1) {
        if (!query.exec(CreateWrites()) || !query.exec(CreateLogins))
            return fail();
    }
    if (version < 2 && !query.exec(CreateAlarms))
        return fail();
    // PRAGMA takes no bound value; the number is this build's own constant.
    if (version < SchemaVersion && !query.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion)))
        return fail();
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail();
    return std::nullopt;
}

std::optional<HistoryFault> HistoryDatabase::Append(const QList<WriteEntry>& writes, const QList<LoginEntry>& logins,
                                                    const QList<AlarmEntry>& alarms)
{
    if (!open_)
        return HistoryFault{HistoryFault::Kind::Other, HistoryTexts::ReasonOther().arg(QString())};
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return FaultOf(begin.lastError());
    }
    // Nothing of a transaction that failed half way stays.
    auto add = [&db](const QString& table, const QStringList& columns,
                     const QList<QList<QVariant>>& rows) -> std::optional<HistoryFault> {
        if (rows.isEmpty())
            return std::nullopt;
        QSqlQuery last(db);
        if (!last.exec(QStringLiteral("SELECT hash FROM %1 ORDER BY id DESC LIMIT 1").arg(table)))
            return FaultOf(last.lastError());
        QByteArray previous = last.next() ? last.value(0).toString().toLatin1() : HistoryRows::ChainStart();
        QSqlQuery insert(db);
        if (!insert.prepare(InsertStatement(table, columns)))
            return FaultOf(insert.lastError());
        for (const QList<QVariant>& fields : rows) {
            const QByteArray hash = HistoryRows::RowHash(previous, fields);
            for (const QVariant& value : fields)
                insert.addBindValue(value);
            insert.addBindValue(QString::fromLatin1(previous));
            insert.addBindValue(QString::fromLatin1(hash));
            if (!insert.exec())
                return FaultOf(insert.lastError());
            previous = hash;
        }
        return std::nullopt;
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
    std::optional<HistoryFault> fault = add(QStringLiteral("writes"), HistoryRows::WriteColumns(), writeRows);
    if (!fault)
        fault = add(QStringLiteral("logins"), HistoryRows::LoginColumns(), loginRows);
    if (!fault)
        fault = add(QStringLiteral("alarms"), HistoryRows::AlarmColumns(), alarmRows);
    QSqlQuery end(db);
    if (!fault && !end.exec(QStringLiteral("COMMIT")))
        fault = FaultOf(end.lastError());
    if (fault)
        end.exec(QStringLiteral("ROLLBACK"));
    return fault;
}

HistoryDatabase::Writes HistoryDatabase::ReadWrites(qint64 afterId)
{
    Writes read;
    read.lastId = afterId;
    if (!open_) {
        read.fault = HistoryFault{HistoryFault::Kind::Other, HistoryTexts::ReasonOther().arg(QString())};
        return read;
    }
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT id,%1 FROM writes WHERE id > ? ORDER BY id")
                           .arg(HistoryRows::WriteColumns().join(u','))))
        read.fault = FaultOf(query.lastError());
    query.addBindValue(afterId);
    if (read.fault || !query.exec()) {
        if (!read.fault)
            read.fault = FaultOf(query.lastError());
        return read;
    }
    const auto columns = static_cast<int>(HistoryRows::WriteColumns().size());
    while (query.next()) {
        const qint64 row = query.value(0).toLongLong();
        read.lastId = std::max(read.lastId, row);
        QList<QVariant> fields;
        fields.reserve(columns);
        for (int i = 1; i <= columns; ++i)
            fields << query.value(i);
        HistoryRows::Parsed<WriteEntry> parsed = HistoryRows::ParseWrite(fields);
        if (parsed.entry)
            read.entries << *parsed.entry;
        else if (!read.fault)
            read.fault = HistoryFault{HistoryFault::Kind::Corrupt, HistoryTexts::RowUnreadable().arg(row).arg(parsed.problem)};
    }
    if (query.lastError().isValid() && !read.fault)
        read.fault = FaultOf(query.lastError());
    return read;
}

HistoryDatabase::Verification HistoryDatabase::Verify()
{
    Verification result;
    if (!open_) {
        result.fault = HistoryFault{HistoryFault::Kind::Other, HistoryTexts::ReasonOther().arg(QString())};
        return result;
    }
    auto check = [this, &result](const QString& table, const QStringList& columns, HistoryRows::Table kind) {
        QSqlQuery query(QSqlDatabase::database(connection_, false));
        query.setForwardOnly(true);
        if (!query.exec(SelectStatement(table, columns, true))) {
            result.fault = FaultOf(query.lastError());
            return HistoryRows::ChainChecker(kind);
        }
        HistoryRows::ChainChecker checker(kind);
        const auto count = static_cast<int>(columns.size());
        while (query.next()) {
            HistoryRows::StoredRow row;
            row.fields.reserve(count);
            for (int i = 0; i < count; ++i)
                row.fields << query.value(i);
            row.previousHash = query.value(count);
            row.hash = query.value(count + 1);
            if (!checker.Add(row))
                break;
        }
        if (query.lastError().isValid())
            result.fault = FaultOf(query.lastError());
        return checker;
    };
    const HistoryRows::ChainChecker writes =
        check(QStringLiteral("writes"), HistoryRows::WriteColumns(), HistoryRows::Table::Writes);
    if (result.fault)
        return result;
    result.writes = writes.Rows();
    if (writes.Broken() > 0) {
        result.broken = writes.Broken();
        return result;
    }
    const HistoryRows::ChainChecker logins =
        check(QStringLiteral("logins"), HistoryRows::LoginColumns(), HistoryRows::Table::Logins);
    if (result.fault)
        return result;
    result.logins = logins.Rows();
    if (logins.Broken() > 0) {
        result.logTable = true;
        result.broken = logins.Broken();
        return result;
    }
    // A file of the first schema, opened for reading only, has no alarms table yet.
    QSqlQuery exists(QSqlDatabase::database(connection_, false));
    if (!exists.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='alarms'"))) {
        result.fault = FaultOf(exists.lastError());
        return result;
    }
    if (!exists.next())
        return result;
    const HistoryRows::ChainChecker alarms =
        check(QStringLiteral("alarms"), HistoryRows::AlarmColumns(), HistoryRows::Table::Alarms);
    if (result.fault)
        return result;
    result.alarms = alarms.Rows();
    if (alarms.Broken() > 0) {
        result.alarmTable = true;
        result.broken = alarms.Broken();
    }
    return result;
}

HistoryCheck VerifyHistoryFile(const QString& path)
{
    HistoryDatabase database;
    std::optional<HistoryFault> fault = database.OpenForReading(path);
    HistoryDatabase::Verification verification;
    if (!fault) {
        verification = database.Verify();
        fault = verification.fault;
    }
    if (fault)
        return {false, HistoryTexts::VerifyUnreadable().arg(path, fault->reason)};
    if (verification.broken > 0)
        return {false, HistoryTexts::VerifyBroken().arg(path,
                                                        verification.alarmTable ? HistoryTexts::AlarmsTable()
                                                        : verification.logTable ? HistoryTexts::LoginsTable()
                                                                                : HistoryTexts::WritesTable())
                           .arg(verification.broken)};
    if (verification.alarms > 0)
        return {true, HistoryTexts::VerifyIntactWithAlarms().arg(path)
                          .arg(verification.writes + verification.logins + verification.alarms)
                          .arg(verification.writes)
                          .arg(verification.logins)
                          .arg(verification.alarms)};
    return {true, HistoryTexts::VerifyIntact().arg(path)
                      .arg(verification.writes + verification.logins)
                      .arg(verification.writes)
                      .arg(verification.logins)};
}

HistoryFault OnItsDisk(HistoryFault fault, const QString& path)
{
    if (fault.kind != HistoryFault::Kind::Other)
        return fault;
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < NoRoomBytes)
        return {HistoryFault::Kind::DiskFull, HistoryTexts::ReasonDiskFull()};
    return fault;
}
