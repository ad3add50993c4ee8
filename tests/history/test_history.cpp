/*
 * Tests the operator history from stored row to report: values and their parsing, the hash chain
 * and the head file beside the database, migration of older schemas, the writer's handling of
 * faults, and the CSV, report and command line. MakeHistory builds the base file through
 * HistoryDatabase itself; MakeOlderHistory and MakeKeyedHistory turn such a file into earlier
 * forms with SQL sent through RawFile. Tests then damage, extend or migrate the file and judge it
 * with VerifyHistoryFile, with the key or without. The writer tests set up a fault, wait for
 * Failed, lift the fault and wait for Recovered or Written.
 */
#include "HistoryFixtures.h"
#include "HistoryTestKey.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "appfolder/CommandLine.h"
#include "appfolder/Language.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryExport.h"
#include "history/HistoryHead.h"
#include "history/HistoryKey.h"
#include "history/HistoryRows.h"
#include "history/HistoryWriter.h"
#include "texts/FolderTexts.h"
#include "texts/HistoryTexts.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(HistoryFault::Kind)

namespace {

// Gives the key as the bytes that HistoryDatabase, RowHash and VerifyHistoryFile take.
// HistoryWriter gets TestHistoryKey() instead; both must stand for the same key, or what the
// writer stores would not verify under this one.
const QByteArray& Key()
{
    return TestHistorySecret();
}

// SQL from outside the console, as another program or a tamperer would run it.
class RawFile {
public:
    // Qt keeps connections in one registry by name, and adding a name already in use replaces the
    // connection behind it. The running count gives each RawFile a connection of its own.
    explicit RawFile(const QString& path) : name_(QStringLiteral("raw-%1").arg(++count_))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        open_ = db.open();
    }
    ~RawFile()
    {
        // The handle used for closing is a temporary and gone before removeDatabase runs, which
        // complains when a QSqlDatabase for that name still exists. For the same reason the class
        // keeps the name as a member and not the handle. Passing false stops database() from
        // opening the connection again.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    // A failed open, an SQL error, no row and a NULL all come back as an empty string. A
    // comparison with a non-empty value therefore fails in each of these cases.
    QString Value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        return open_ && query.exec(sql) && query.next() ? query.value(0).toString() : QString();
    }
    // The values of the first row a query gives, with their types; none when it gives none.
    QList<QVariant> Row(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        // The values stay as the driver gives them because Rechain passes them to RowHash, which
        // tells the integer 5 from the text "5". Turning them into strings here would give other
        // hashes.
        QList<QVariant> values;
        if (open_ && query.exec(sql) && query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i);
        }
        return values;
    }
    // True means that the statement ran, not that it changed a row: an UPDATE whose WHERE matches
    // nothing also succeeds. The SQL and the driver's error are printed here, as a QVERIFY around
    // the call shows only that it was false.
    bool Run(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        const bool done = open_ && query.exec(sql);
        if (!done)
            qWarning() << sql << query.lastError().text();
        return done;
    }

private:
    static inline int count_ = 0;
    QString name_;
    bool open_ = false;
};

QList<WriteEntry> Series(int count)
{
    // Entry n is n seconds after the sample time, on channel 1 + n % 4, with verdict number n % 3.
    // Series(3) thus holds channels 1, 2 and 3 with verified, mismatch and unverified in that
    // order, which the migration test relies on.
    QList<WriteEntry> entries;
    for (int n = 0; n < count; ++n)
        entries << SampleWrite(1 + n % 4, n, static_cast<CheckVerdict>(n % 3));
    return entries;
}

// A file with three writes and two logins, as the console leaves it.
QString MakeHistory(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(HistoryFileName);
    HistoryDatabase database;
    std::optional<HistoryFault> fault = database.OpenForWriting(path, Key());
    // The failed login goes in first and becomes row 1, so that setting success = 1 on that row in
    // badFiles_data really changes a value. Append is skipped when opening failed, and either
    // fault ends in the empty path that callers test for.
    if (!fault)
        fault = database.Append(Series(3), {SampleLogin(false), SampleLogin(true)});
    if (fault) {
        qWarning() << "history not made:" << fault->reason;
        return {};
    }
    return path;
}

// Every chain value of the writes and logins made again under key (empty:
// the plain SHA-256), as whoever can write the file but lacks the key could.
bool Rechain(RawFile& raw, const QByteArray& key)
{
    for (const auto& [table, columns] : {std::pair{QStringLiteral("writes"), HistoryRows::WriteColumns()},
                                         std::pair{QStringLiteral("logins"), HistoryRows::LoginColumns()}}) {
        // Each table has its own chain: row 1 follows ChainStart(), and the hash of row n becomes
        // the prev_hash of row n + 1. The loop ends at the first id without a row, so rows behind
        // a gap in the ids would keep their old hashes.
        QByteArray previous = HistoryRows::ChainStart();
        for (int id = 1;; ++id) {
            const QList<QVariant> fields = raw.Row(QStringLiteral("SELECT %1 FROM %2 WHERE id = %3").arg(columns.join(u','), table).arg(id));
            if (fields.isEmpty())
                break;
            // The hash is made over the values now in the file, so an edit made before Rechain
            // becomes part of a chain that is consistent in itself.
            const QByteArray hash = HistoryRows::RowHash(key, previous, fields);
            if (!raw.Run(QStringLiteral("UPDATE %1 SET prev_hash = '%2', hash = '%3' WHERE id = %4")
                             .arg(table, QString::fromLatin1(previous), QString::fromLatin1(hash))
                             .arg(id)))
                return false;
            previous = hash;
        }
    }
    return true;
}

// history.db as the consoles before the keyed chain left it: version 1 (no
// alarms table) or 2, verdicts in the Chinese or the English words, the
// plain SHA-256 chain and no head. Made from a file of today by undoing each step.
QString MakeOlderHistory(const QTemporaryDir& dir, int version, bool english)
{
    const QString path = MakeHistory(dir);
    if (path.isEmpty())
        return {};
    // This head names hashes made under the key. Rechain below replaces those hashes, so the head
    // would no longer match the rows.
    QFile::remove(HistoryHeads::HeadPathOf(path));
    RawFile raw(path);
    // This is the middle of the CASE expression below. With english it becomes CASE verdict WHEN
    // 'verified' THEN 'Verified' WHEN 'mismatch' THEN 'Mismatch' ELSE 'Unverified' END, so the
    // third verdict is reached through ELSE.
    const QString words = english ? "'Verified' WHEN 'mismatch' THEN 'Mismatch' ELSE 'Unverified'"
                                  : "'已核对' WHEN 'mismatch' THEN '不一致' ELSE '未核对'";
    // The || chain stops at the first statement that fails. The alarms table goes only for version
    // 1, and user_version is set to fit, since that number is what tells the console which schema
    // a file has.
    if (!raw.Run("DROP TABLE migrations") || !raw.Run("DROP TABLE reports") || (version == 1 && !raw.Run("DROP TABLE alarms")) ||
        !raw.Run(QStringLiteral("UPDATE writes SET verdict = CASE verdict WHEN 'verified' THEN %1 END").arg(words)) ||
        !raw.Run(QStringLiteral("PRAGMA user_version=%1").arg(version)))
        return {};
    // This has to come after the verdicts are changed, because the verdict is one of the hashed
    // columns. The empty key selects the plain SHA-256.
    return Rechain(raw, {}) ? path : QString();
}

// history.db as the console of the keyed chain left it before it judged what
// answered: version 3, a certificate's row without the models column, its
// chain value over the values it had then, and the head beside it.
QString MakeKeyedHistory(const QTemporaryDir& dir)
{
    const QString path = MakeHistory(dir);
    if (path.isEmpty())
        return {};
    {
        HistoryDatabase database;
        // Both calls report failure as a fault that is set, so a true condition means that the
        // report row is not there. The block ends this HistoryDatabase before raw starts to alter
        // the same file.
        if (database.OpenForWriting(path, Key()) ||
            database.AppendReport({SampleLogin().time, "张工", "Ref 1", QDate(2028, 1, 1), {1, 2}, {}}).fault)
            return {};
    }
    RawFile raw(path);
    // The models column is the last in ReportColumns(), so leaving out the last name gives the
    // columns of version 3. A column added behind it later would make this cut off the wrong one.
    const QStringList columns = HistoryRows::ReportColumns().mid(0, HistoryRows::ReportColumns().size() - 1);
    const QList<QVariant> fields = raw.Row(QStringLiteral("SELECT %1 FROM reports").arg(columns.join(u',')));
    // The table holds just the one report appended above, so the SELECT needs no WHERE and the row
    // follows ChainStart() directly.
    const QByteArray hash = HistoryRows::RowHash(Key(), HistoryRows::ChainStart(), fields);
    if (!raw.Run(QStringLiteral("UPDATE reports SET hash = '%1'").arg(QString::fromLatin1(hash))) ||
        !raw.Run("ALTER TABLE reports DROP COLUMN models") || !raw.Run("PRAGMA user_version=3"))
        return {};
    QFile file(HistoryHeads::HeadPathOf(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    HistoryHeads::Head head = *HistoryHeads::ParseHead(file.readAll()).head;
    file.close();
    // The head on disk still names the hash the report had with its models column. Only this entry
    // changes, as the rows of the other tables were not touched, and the whole head is then
    // written again under Key().
    head.tables[HistoryHeads::ReportsAt].chain = hash;
    return WriteFile(HistoryHeads::HeadPathOf(path), HistoryHeads::HeadText(head, Key())) ? path : QString();
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void storedRowsRoundTrip_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::newRow("verified") << int(CheckVerdict::Verified);
        QTest::newRow("mismatch") << int(CheckVerdict::Mismatch);
        QTest::newRow("unverified, nothing read back") << int(CheckVerdict::Unverified);
    }
    // Checks both directions: the entry must survive storing and parsing, and the parsed entry
    // must give the same stored values again. A value lost or altered on only one of the two ways
    // shows in one of the comparisons.
    void storedRowsRoundTrip()
    {
        QFETCH(int, verdict);
        const WriteEntry entry = SampleWrite(3, 7, static_cast<CheckVerdict>(verdict));
        const QList<QVariant> fields = HistoryRows::WriteFields(entry);
        QCOMPARE(fields.size(), HistoryRows::WriteColumns().size());
        // The sample time is 21:30:00.125 at eight hours east, and n = 7 adds seven seconds. The
        // text must carry the milliseconds and the offset, both of which ParseWrite insists on, as
        // the next test shows.
        QCOMPARE(fields[0].toString(), QStringLiteral("2027-01-02T21:30:07.125+08:00"));
        const auto parsed = HistoryRows::ParseWrite(fields);
        QVERIFY2(parsed.entry, qPrintable(parsed.problem));
        QCOMPARE(*parsed.entry, entry);
        QCOMPARE(HistoryRows::WriteFields(*parsed.entry), fields);
        const auto login = HistoryRows::ParseLogin(HistoryRows::LoginFields(SampleLogin(false)));
        QVERIFY(login.entry);
        QCOMPARE(*login.entry, SampleLogin(false));
    }

    // Stored values the console never writes: each is refused by name.
    void badStoredValues_data()
    {
        // The column is an index into WriteFields: 0 time, 1 operator, 4 station, 5 channel, 6 to
        // 12 before, 13 to 19 written, 20 to 26 read back, 27 verdict, 28 reason. A column added
        // in front of one of these shifts the numbers below.
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("problem");
        const QVariant none;
        QTest::newRow("time without offset") << 0 << QVariant("2027-01-02T21:30:00.125") << HistoryTexts::ColumnTime();
        QTest::newRow("time without milliseconds") << 0 << QVariant("2027-01-02T21:30:00+08:00") << HistoryTexts::ColumnTime();
        QTest::newRow("time as a number") << 0 << QVariant(qlonglong{1}) << HistoryTexts::ColumnTime();
        QTest::newRow("time garbage") << 0 << QVariant("yesterday") << HistoryTexts::ColumnTime();
        QTest::newRow("operator empty value") << 1 << none << HistoryTexts::ColumnOperator();
        QTest::newRow("station as text") << 4 << QVariant("2") << HistoryTexts::ColumnStation();
        // One more than a byte holds. The written value 65536 further down is likewise one more
        // than the largest 16-bit register value, 65535.
        QTest::newRow("station 256") << 4 << QVariant(qlonglong{256}) << HistoryTexts::ColumnStation();
        QTest::newRow("channel 0") << 5 << QVariant(qlonglong{0}) << HistoryTexts::ColumnChannel();
        QTest::newRow("channel 5") << 5 << QVariant(qlonglong{5}) << HistoryTexts::ColumnChannel();
        QTest::newRow("before negative") << 6 << QVariant(qlonglong{-1}) << HistoryTexts::ReportBefore();
        QTest::newRow("before as a real") << 7 << QVariant(1.5) << HistoryTexts::ReportBefore();
        // A before or read-back value may be absent, as in SampleWrite, but the seven values
        // written must all be there.
        QTest::newRow("written missing") << 13 << none << HistoryTexts::ReportWritten();
        QTest::newRow("written 65536") << 13 << QVariant(qlonglong{65536}) << HistoryTexts::ReportWritten();
        QTest::newRow("read back as bytes") << 20 << QVariant(QByteArray("\x01")) << HistoryTexts::ReportReadBack();
        QTest::newRow("verdict unknown") << 27 << QVariant("OK") << HistoryTexts::ColumnVerdict();
        QTest::newRow("reason missing") << 28 << none << HistoryTexts::ColumnReason();
    }
    void badStoredValues()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, problem);
        // Starts from a valid row and spoils a single field, so the problem reported can only come
        // from that column.
        QList<QVariant> fields = HistoryRows::WriteFields(SampleWrite());
        fields[column] = value;
        const auto parsed = HistoryRows::ParseWrite(fields);
        QVERIFY(!parsed.entry);
        QCOMPARE(parsed.problem, problem);
    }

    // The hash tells 5 from "5" and one column's end from the next one's start.
    void hashCoversTypesAndBoundaries()
    {
        const QByteArray start = HistoryRows::ChainStart();
        QVERIFY(HistoryRows::RowHash(Key(), start, {qlonglong{5}}) != HistoryRows::RowHash(Key(), start, {QString("5")}));
        // Both rows read "abc" when joined. Their hashes differ only if the hashed data also marks
        // where each value ends.
        QVERIFY(HistoryRows::RowHash(Key(), start, {QString("ab"), QString("c")}) !=
                HistoryRows::RowHash(Key(), start, {QString("a"), QString("bc")}));
        QVERIFY(HistoryRows::RowHash(Key(), start, {QVariant()}) != HistoryRows::RowHash(Key(), start, {QString()}));
        // The same row after another previous value must hash differently; this is what ties a row
        // to its place in the chain. The next line expects 64 characters, the 32 bytes of a
        // SHA-256 in hex, even for a row without fields.
        QVERIFY(HistoryRows::RowHash(Key(), start, {qlonglong{1}}) != HistoryRows::RowHash(Key(), QByteArray(64, '1'), {qlonglong{1}}));
        QCOMPARE(HistoryRows::RowHash(Key(), start, {}).size(), 64);
    }

    // A second HistoryDatabase appends to the file the first one left, so the new rows must take
    // up the chain from what is stored and not from memory. The file then holds 3 + 1 writes and 2
    // + 1 logins, the 7 rows the message counts.
    void appendsChainAcrossOpenings()
    {
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        QVERIFY(!path.isEmpty());
        {
            HistoryDatabase again;
            QVERIFY(!again.OpenForWriting(path, Key()));
            QVERIFY(!again.Append({SampleWrite(4, 9)}, {SampleLogin()}));
        }
        HistoryDatabase reader;
        QVERIFY(!reader.OpenForReading(path));
        const HistoryDatabase::Writes read = reader.ReadWrites();
        QVERIFY(!read.fault);
        QCOMPARE(read.entries, Series(3) << SampleWrite(4, 9));
        QCOMPARE(read.lastId, 4);
        // The argument is the last id already known: 3 gives only row 4, and 4 gives nothing.
        // Passing the previous lastId back thus reads just what was added since.
        const HistoryDatabase::Writes later = reader.ReadWrites(3);
        QCOMPARE(later.entries, QList<WriteEntry>{SampleWrite(4, 9)});
        QCOMPARE(later.lastId, 4);
        QCOMPARE(reader.ReadWrites(4).entries.size(), 0);
        const HistoryDatabase::Verification verification = reader.Verify();
        QVERIFY(!verification.fault);
        QCOMPARE(verification.broken, 0);
        QCOMPARE(verification.rows[HistoryHeads::WritesAt], 4);
        QCOMPARE(verification.rows[HistoryHeads::LoginsAt], 3);
        const HistoryCheck check = VerifyHistoryFile(path, Key());
        QCOMPARE(int(check.outcome), int(HistoryCheck::Outcome::Intact));
        QCOMPARE(check.message.section(u'\n', 0, 0), HistoryTexts::VerifyIntact().arg(path).arg(7));
        // Each table's head, as the file beside it names it.
        const HistoryHeads::Head head = *HistoryHeads::ParseHead(ReadBytes(HistoryHeads::HeadPathOf(path))).head;
        // The head in the file beside the database must equal the one Verify works out from the
        // rows. The message then has to show the same chain value, so that what an operator reads
        // can be compared with the file.
        QCOMPARE(head.tables, verification.head.tables);
        QVERIFY2(check.message.contains(HistoryTexts::VerifyTableHead().arg(HistoryTexts::WritesTable()).arg(4).arg(4).arg(
                     QString::fromLatin1(head.tables[HistoryHeads::WritesAt].chain))),
                 qPrintable(check.message));
    }

    // Alarm transitions chain in a table of their own; an edit of one is found.
    void alarmsChainOfTheirOwn_data()
    {
        QTest::addColumn<QString>("edit"); // empty: none
        QTest::addColumn<bool>("intact");
        QTest::newRow("as written") << QString() << true;
        QTest::newRow("a value changed") << "UPDATE alarms SET value = '39.00' WHERE id = 2" << false;
        QTest::newRow("an acknowledgement's operator changed") << "UPDATE alarms SET operator = 'x' WHERE id = 2" << false;
        // Row 2 keeps the hash of the missing row as its prev_hash, so the gap shows although the
        // rows left are unchanged.
        QTest::newRow("a row taken out") << "DELETE FROM alarms WHERE id = 1" << false;
        QTest::newRow("a channel beyond 4") << "UPDATE alarms SET channel = 5 WHERE id = 1" << false;
    }
    void alarmsChainOfTheirOwn()
    {
        QFETCH(QString, edit);
        QFETCH(bool, intact);
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        QVERIFY(!path.isEmpty());
        const QDateTime time = SampleLogin().time;
        const QList<AlarmEntry> alarms{{time, 2, "high", "40.00", "48.00", "active-unacknowledged", ""},
                                       {time.addSecs(5), 2, "high", "40.00", "48.00", "active-acknowledged", "li"},
                                       {time.addSecs(9), 4, "stale", "5", "", "active-unacknowledged", ""}};
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, Key()));
            // The alarms arrive in two calls, the second one together with a write. Alarm 3 must
            // still follow alarm 2 in its own chain, whatever was added to the writes in between.
            QVERIFY(!database.Append({}, {}, alarms.mid(0, 2)));
            QVERIFY(!database.Append({SampleWrite()}, {}, alarms.mid(2)));
        }
        if (!edit.isEmpty()) {
            RawFile raw(path);
            QVERIFY(raw.Run(edit));
        }
        const HistoryCheck check = VerifyHistoryFile(path, Key());
        QCOMPARE(check.Intact(), intact);
        // Nine rows: 3 + 1 writes, 2 logins and 3 alarms. For an edited file the message need only
        // name the alarms table, as that is where each edit was made.
        if (intact)
            QCOMPARE(check.message.section(u'\n', 0, 0), HistoryTexts::VerifyIntact().arg(path).arg(9));
        else
            QVERIFY2(check.message.contains(HistoryTexts::AlarmsTable()), qPrintable(check.message));
        // The intact condition keeps this round trip to the unedited case. It works on the entries
        // in memory, so an edit of the file has no part in it.
        for (qsizetype i = 0; i < alarms.size() && intact; ++i) {
            QCOMPARE(HistoryRows::ParseAlarm(HistoryRows::AlarmFields(alarms[i])).entry, alarms[i]);
        }
    }

    // Files of the earlier schemas, with verdicts in the words of the Chinese
    // or the English console: they verify as they are, and the first write
    // checks their chain, turns the words into codes, re-chains every row
    // under the key and records the migration as a row of its own.
    void olderFilesMigrate_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("english");
        QTest::newRow("first schema, Chinese words") << 1 << false;
        QTest::newRow("second schema, English words") << 2 << true;
        QTest::newRow("second schema, Chinese words") << 2 << false;
    }
    void olderFilesMigrate()
    {
        QFETCH(int, version);
        QFETCH(bool, english);
        QTemporaryDir dir;
        const QString path = MakeOlderHistory(dir, version, english);
        QVERIFY(!path.isEmpty());
        // No key is passed, because the plain chain of these versions needs none. The result is
        // Intact and not NotAuthenticated, and the message has to say which older schema was
        // found.
        const HistoryCheck before = VerifyHistoryFile(path);
        QVERIFY2(before.outcome == HistoryCheck::Outcome::Intact, qPrintable(before.message));
        QVERIFY(before.message.contains(HistoryTexts::VerifyOlderSchema().arg(version)));
        {
            // Opened for reading, the old file must already give the same entries as one of today,
            // so the verdict words of either language are understood without a migration.
            HistoryDatabase reader;
            QVERIFY(!reader.OpenForReading(path));
            QCOMPARE(reader.ReadWrites().entries, Series(3));
        }
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, Key()));
            // The first write after opening carries one write and one alarm. For version 1 the
            // alarm also shows that the migration made the alarms table, which MakeOlderHistory
            // had dropped.
            QVERIFY(!database.Append({SampleWrite(4, 7)}, {}, {{SampleLogin().time, 1, "low", "5.00", "4.99", "active-unacknowledged", ""}}));
        }
        RawFile raw(path);
        QCOMPARE(raw.Value("PRAGMA user_version"), QString::number(HistoryDatabase::SchemaVersion));
        // The first three codes come from Series(3), whose verdicts were stored as words until
        // now; the fourth is the default verdict of the write just appended.
        QCOMPARE(raw.Value("SELECT group_concat(verdict) FROM writes"), QStringLiteral("verified,mismatch,unverified,verified"));
        QCOMPARE(raw.Value("SELECT from_version || '>' || to_version FROM migrations"), QStringLiteral("%1>%2").arg(version).arg(HistoryDatabase::SchemaVersion));
        const HistoryCheck after = VerifyHistoryFile(path, Key());
        QVERIFY2(after.outcome == HistoryCheck::Outcome::Intact, qPrintable(after.message));
        // Eight rows: 3 + 1 writes, 2 logins, 1 alarm and the migration itself, which counts as a
        // row like the others.
        QCOMPARE(after.message.section(u'\n', 0, 0), HistoryTexts::VerifyIntact().arg(path).arg(8));
        QVERIFY2(after.message.contains(HistoryTexts::VerifyMigrated().arg(version).arg(HistoryDatabase::SchemaVersion).arg(raw.Value("SELECT time FROM migrations"))),
                 qPrintable(after.message));
        HistoryDatabase reader;
        QVERIFY(!reader.OpenForReading(path));
        QCOMPARE(reader.ReadWrites().entries, Series(3) << SampleWrite(4, 7));
        // Under another key the rows are not authentic.
        QVERIFY(!VerifyHistoryFile(path, QByteArray(HistoryKeyBytes, 'k')).Intact());
    }

    // A file of the keyed chain from before the models column verifies as it
    // is; the first write adds the column and a migration row, leaving every
    // chain value as it was, so a head printed before still holds.
    void keyedFileMigrates()
    {
        QTemporaryDir dir;
        const QString path = MakeKeyedHistory(dir);
        QVERIFY(!path.isEmpty());
        // Taken before the migration and kept as bytes, this stands for a head someone printed
        // earlier. The check near the end gets it as its last argument.
        const QByteArray printed = ReadBytes(HistoryHeads::HeadPathOf(path));
        const HistoryCheck before = VerifyHistoryFile(path, Key());
        QVERIFY2(before.outcome == HistoryCheck::Outcome::Intact, qPrintable(before.message));
        // Unlike versions 1 and 2, version 3 is not reported as an older schema: its chain is
        // already the keyed one.
        QVERIFY(!before.message.contains(HistoryTexts::VerifyOlderSchema().arg(3)));
        QString chain;
        {
            RawFile raw(path);
            chain = raw.Value("SELECT hash FROM reports");
        }
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, Key()));
            const HistoryDatabase::Recorded recorded = database.AppendReport(
                {SampleLogin().time, "张工", "Ref 2", QDate(2028, 1, 1), {3}, {FoundModel::ThisModel}});
            QVERIFY(!recorded.fault);
        }
        RawFile raw(path);
        QCOMPARE(raw.Value("PRAGMA user_version"), QString::number(HistoryDatabase::SchemaVersion));
        QCOMPARE(raw.Value("SELECT from_version || '>' || to_version FROM migrations"), QStringLiteral("3>4"));
        // Row 1 was hashed without a models column and keeps that hash while its new column holds
        // NULL. A NULL there must therefore count as if the column did not exist; hashing it like
        // other NULL values would break each certificate from before the migration.
        QCOMPARE(raw.Value("SELECT hash FROM reports WHERE id = 1"), chain);
        QCOMPARE(raw.Value("SELECT count(*) FROM reports WHERE id = 1 AND models IS NULL"), QStringLiteral("1"));
        QCOMPARE(raw.Value("SELECT models FROM reports WHERE id = 2"), QStringLiteral("this_model"));
        const HistoryCheck after = VerifyHistoryFile(path, Key());
        QVERIFY2(after.outcome == HistoryCheck::Outcome::Intact, qPrintable(after.message));
        QVERIFY2(after.message.contains(HistoryTexts::VerifyMigrated().arg(3).arg(4).arg(raw.Value("SELECT time FROM migrations"))),
                 qPrintable(after.message));
        // The old head names a row that is still in its place with the same hash, and a row added
        // behind it changes neither. Had the migration made the hashes again, this check would
        // fail.
        QCOMPARE(VerifyHistoryFile(path, Key(), {}, printed).outcome, HistoryCheck::Outcome::Intact);
        // What answered, set afterwards on either row, breaks the chain.
        for (const auto& [id, tampered, kept] : {std::tuple(1, "'this_model'", "NULL"),
                                                 std::tuple(2, "NULL", "'this_model'")}) {
            // Row 1 gets a code it never had, and row 2 loses the one it has. The second case
            // shows that a NULL put in later does not pass for a row from before the column.
            // Putting the value back must make the file intact again, which ties the failure to
            // this one value.
            QVERIFY(raw.Run(QStringLiteral("UPDATE reports SET models = %1 WHERE id = %2").arg(tampered).arg(id)));
            QVERIFY(!VerifyHistoryFile(path, Key()).Intact());
            QVERIFY(raw.Run(QStringLiteral("UPDATE reports SET models = %1 WHERE id = %2").arg(kept).arg(id)));
            QVERIFY(VerifyHistoryFile(path, Key()).Intact());
        }
    }

    // What answered, as a certificate's row stores it: one code a write.
    void storedModels_data()
    {
        // The values are judged for a report of three writes, so exactly three codes are accepted.
        // NULL is the one exception, for rows from before the column, while empty text is refused:
        // the two are not the same here.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one a write") << QVariant("this_model,other_device,unknown") << true;
        QTest::newRow("before the column: NULL") << QVariant() << true;
        QTest::newRow("fewer than the writes") << QVariant("this_model,unknown") << false;
        QTest::newRow("more than the writes") << QVariant("unknown,unknown,unknown,unknown") << false;
        QTest::newRow("a word, not a code") << QVariant("本型号仪表,unknown,unknown") << false;
        QTest::newRow("blank around a code") << QVariant("this_model, unknown,unknown") << false;
        QTest::newRow("an empty code") << QVariant("this_model,,unknown,unknown") << false;
        QTest::newRow("a number") << QVariant(qlonglong{1}) << false;
        QTest::newRow("empty text") << QVariant("") << false;
    }
    void storedModels()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, accepted);
        // The third write has no model, which is stored as the code unknown. That is why the
        // accepted text this_model,other_device,unknown must parse back to exactly this entry.
        const ReportEntry entry{SampleLogin().time, "张工", "Ref 1", QDate(2028, 1, 1), {1, 2, 3},
                                {FoundModel::ThisModel, FoundModel::OtherDevice, std::nullopt}};
        QList<QVariant> fields = HistoryRows::ReportFields(entry);
        QCOMPARE(fields.size(), HistoryRows::ReportColumns().size());
        // models is the last of the report's fields, so the rest of the row stays valid and a
        // refusal must name this column.
        fields.last() = stored;
        const HistoryRows::Parsed<ReportEntry> parsed = HistoryRows::ParseReport(fields);
        QCOMPARE(bool(parsed.entry), accepted);
        if (!accepted)
            QCOMPARE(parsed.problem, HistoryTexts::ReportModels());
        else if (!stored.isNull())
            QCOMPARE(*parsed.entry, entry);
        else
            QVERIFY(parsed.entry->models.isEmpty());
    }

    // A value changed and every chain value after it made again, with the
    // plain SHA-256 or under a key of one's own: without the key no row holds.
    void rechainedWithoutTheKey_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("plain SHA-256") << QByteArray();
        QTest::newRow("another key") << QByteArray(HistoryKeyBytes, 'x');
    }
    void rechainedWithoutTheKey()
    {
        QFETCH(QByteArray, key);
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        {
            // The block closes the raw connection before the file is checked. The value is changed
            // first and the chain made after it, so that the new hashes cover the changed value.
            RawFile raw(path);
            QVERIFY(raw.Run("UPDATE writes SET written_1 = 7 WHERE id = 2"));
            QVERIFY(Rechain(raw, key));
        }
        const HistoryCheck check = VerifyHistoryFile(path, Key());
        // Row 1 is named although only row 2 was edited: Rechain gave every row a hash made
        // without the right key, so the very first one already fails.
        QCOMPARE(check.message, HistoryTexts::VerifyBroken().arg(path, HistoryTexts::WritesTable()).arg(1));
        // Without the key the head beside the file still sees the row it names changed...
        QCOMPARE(VerifyHistoryFile(path).message,
                 HistoryTexts::VerifyHeadDiffers().arg(path, HistoryTexts::WritesTable()));
        // ...but whoever also rewrites that head leaves only a form that holds: all a
        // check without the key can say, and it says so.
        HistoryHeads::Head head = *HistoryHeads::ParseHead(ReadBytes(HistoryHeads::HeadPathOf(path))).head;
        // Rows 3 and 2 are the last of the writes and logins from MakeHistory, and the last row's
        // hash is what a head names for its table.
        head.tables[HistoryHeads::WritesAt].chain = RawFile(path).Value("SELECT hash FROM writes WHERE id = 3").toLatin1();
        head.tables[HistoryHeads::LoginsAt].chain = RawFile(path).Value("SELECT hash FROM logins WHERE id = 2").toLatin1();
        // The plain SHA-256 case has no key to write a head with, so the byte "k" serves as one.
        // Like the other key it differs from Key(), so the head holds in form only.
        QVERIFY(WriteFile(HistoryHeads::HeadPathOf(path), HistoryHeads::HeadText(head, key.isEmpty() ? QByteArray("k") : key)));
        // The same file gives two answers. Without the key nothing contradicts it, which is
        // NotAuthenticated and not Intact; with the key it is Broken.
        QCOMPARE(VerifyHistoryFile(path).outcome, HistoryCheck::Outcome::NotAuthenticated);
        QCOMPARE(VerifyHistoryFile(path, Key()).outcome, HistoryCheck::Outcome::Broken);
    }

    // An older file whose chain does not hold is not migrated: it stays byte
    // for byte as it was.
    void olderBrokenFileStays()
    {
        QTemporaryDir dir;
        const QString path = MakeOlderHistory(dir, 2, true);
        // The edit comes after MakeOlderHistory has built the chain, so row 2 no longer fits its
        // own hash. That is the row the refusal has to name.
        QVERIFY(RawFile(path).Run("UPDATE writes SET written_1 = 7 WHERE id = 2"));
        // Moves changes still in the -wal journal into the main file and empties the journal.
        // Otherwise a later checkpoint could alter the main file, and the byte comparison would
        // fail without any migration.
        RawFile(path).Run("PRAGMA wal_checkpoint(TRUNCATE)");
        const QByteArray bytes = ReadBytes(path);
        HistoryDatabase database;
        const std::optional<HistoryFault> fault = database.OpenForWriting(path, Key());
        QVERIFY(fault);
        QCOMPARE(int(fault->kind), int(HistoryFault::Kind::Broken));
        QCOMPARE(fault->reason, HistoryTexts::ReasonOldChainBroken().arg(HistoryTexts::WritesTable()).arg(2));
        QCOMPARE(ReadBytes(path), bytes);
    }

    // Whatever the console's language, a verdict is stored as its code and
    // read back in the operator's words.
    void verdictsAreStoredAsCodes()
    {
        InstallLanguage(Language::English);
        const QList<QVariant> fields = HistoryRows::WriteFields(SampleWrite(1, 0, CheckVerdict::Verified));
        const QString shown = VerdictText(CheckVerdict::Verified);
        // The fields were made under English and are read under Chinese from here on, so a verdict
        // stored in the operator's words would not parse. Chinese also has to stay installed for
        // the tests that follow, since badFiles_data looks for Chinese row names.
        InstallLanguage(Language::Chinese);
        // The verdict is the last field but one; the reason comes after it.
        QCOMPARE(fields[fields.size() - 2].toString(), QStringLiteral("verified"));
        QCOMPARE(shown, QStringLiteral("Verified"));
        QCOMPARE(HistoryRows::ParseWrite(fields).entry->verdict, CheckVerdict::Verified);
        // A word is no code, and a code no word.
        QList<QVariant> word = fields;
        word[word.size() - 2] = QStringLiteral("Verified");
        QVERIFY(!HistoryRows::ParseWrite(word).entry);
        // Codes are what ParseWrite expects by default. VerdictForm::Words is the reading for
        // files of the earlier schemas, and neither form accepts the other's values.
        QVERIFY(!HistoryRows::ParseWrite(fields, HistoryRows::VerdictForm::Words).entry);
    }

    // history.db and its head are made for their owner only.
    void filesAreTheOwnersOnly()
    {
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        // Open, so that its journal and index are there too.
        HistoryDatabase open;
        QVERIFY(!open.OpenForWriting(path, Key()));
        QVERIFY(!open.Append({SampleWrite()}, {}));
        for (const QString& file : {path, path + "-wal", path + "-shm", HistoryHeads::HeadPathOf(path)}) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
            // 0077 picks out the permission bits of group and others. A mode of 0600 leaves 0 and
            // passes, while 0644 leaves 0044 and fails.
            QCOMPARE(info.st_mode & 0077, mode_t(0));
        }
    }

    // What stands in the file's place, or what is gone from it, in words; no
    // SQL text reaches the operator.
    void missingPartsInWords_data()
    {
        // The text is either SQL to run on the file or one of the words empty and folder, which
        // missingPartsInWords handles itself. A new case that is not SQL needs its own branch
        // there.
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("writes dropped") << "DROP TABLE writes" << int(HistoryFault::Kind::Broken)
                                        << HistoryTexts::ReasonTableGone().arg(HistoryTexts::WritesTable());
        QTest::newRow("empty file") << "empty" << int(HistoryFault::Kind::Empty) << HistoryTexts::ReasonEmpty();
        QTest::newRow("a folder") << "folder" << int(HistoryFault::Kind::Folder) << HistoryTexts::ReasonFolder();
    }
    void missingPartsInWords()
    {
        QFETCH(QString, spoil);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        if (spoil == "empty" || spoil == "folder") {
            // The journal and index go too, so that nothing left from the old database is taken to
            // belong to what now stands at this path.
            for (const QString& file : {path, path + "-wal", path + "-shm"})
                QFile::remove(file);
            QVERIFY(spoil == "empty" ? WriteFile(path, {}) : QDir(dir.path()).mkdir(HistoryFileName));
        } else {
            QVERIFY(RawFile(path).Run(spoil));
        }
        HistoryDatabase reader;
        std::optional<HistoryFault> fault = reader.OpenForReading(path);
        // The fault may come from either call, as a dropped table need not show before its rows
        // are read. The test asks only that one of the two reports it in the right words.
        if (!fault)
            fault = reader.ReadWrites().fault;
        QVERIFY(fault);
        QCOMPARE(int(fault->kind), kind);
        QCOMPARE(fault->reason, reason);
        if (spoil == "folder") {
            HistoryDatabase writer;
            const std::optional<HistoryFault> refused = writer.OpenForWriting(path, Key());
            QVERIFY(refused);
            QCOMPARE(refused->reason, HistoryTexts::ReasonFolder());
        }
    }

    // Looks at the file through a plain connection. SQLite keeps both the WAL mode and
    // user_version in the file itself, so what HistoryDatabase set is still seen by another
    // program that opens it.
    void fileSettings()
    {
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        RawFile raw(path);
        QCOMPARE(raw.Value("PRAGMA journal_mode"), QStringLiteral("wal"));
        QCOMPARE(raw.Value("PRAGMA user_version"), QString::number(HistoryDatabase::SchemaVersion));
        QCOMPARE(raw.Value("SELECT count(*) FROM writes"), QStringLiteral("3"));
    }

    // A file of schema 0 (tables of none) is taken forward; nothing else in it changes.
    void migratesAnOlderFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryFileName);
        {
            RawFile raw(path);
            // SQLite gives a new file user_version 0, so a table the console does not know is
            // enough to make a file of schema 0.
            QVERIFY(raw.Run("CREATE TABLE notes(text TEXT)"));
            QVERIFY(raw.Run("INSERT INTO notes VALUES('kept')"));
        }
        HistoryDatabase database;
        QVERIFY(!database.OpenForWriting(path, Key()));
        QVERIFY(!database.Append({SampleWrite()}, {}));
        // database lives until the end of the function, so it is closed by hand before the file is
        // looked at from outside.
        database.Close();
        RawFile raw(path);
        QVERIFY(raw.Run("SELECT text FROM notes WHERE text = 'kept'"));
        QVERIFY(VerifyHistoryFile(path, Key()).Intact());
    }

    // Files the console did not leave so: each is refused for writing, left
    // byte for byte as it was, and --verify-history names what it found.
    void badFiles_data()
    {
        QTest::addColumn<std::function<bool(const QString&)>>("spoil");
        QTest::addColumn<int>("writeFault"); // -1: the file still takes rows
        QTest::addColumn<QString>("verdict");
        using Spoil = std::function<bool(const QString&)>;
        // Only the pointer is captured, not the text. That works for the string literals used
        // below, which last as long as the program; a temporary string would be gone by the time
        // badFiles runs the function.
        const auto sql = [](const char* statement) {
            return Spoil([statement](const QString& path) { return RawFile(path).Run(statement); });
        };
        // bytes is the length that is kept, not the amount cut off: 100 leaves the SQLite header
        // alone, and 4096 leaves the first 4096 bytes. The checkpoint comes first, because rows
        // still in the -wal journal could otherwise stand in for the pages removed.
        const auto truncate = [](qint64 bytes) {
            return Spoil([bytes](const QString& path) {
                RawFile(path).Run("PRAGMA wal_checkpoint(TRUNCATE)");
                return ::truncate(QFile::encodeName(path).constData(), bytes) == 0;
            });
        };
        const int corrupt = int(HistoryFault::Kind::Corrupt);
        const int broken = int(HistoryFault::Kind::Broken);
        const QString writesRow = HistoryTexts::WritesTable() + QStringLiteral("第 %1 行");
        const QString loginsRow = HistoryTexts::LoginsTable() + QStringLiteral("第 %1 行");
        // clang-format off
        QTest::newRow("garbage") << Spoil([](const QString& p) { QFile::remove(p + "-wal"); QFile::remove(p + "-shm"); return WriteFile(p, QByteArray(8192, 'x')); })
                                 << corrupt << HistoryTexts::ReasonCorrupt();
        QTest::newRow("truncated to its header") << truncate(100) << corrupt << HistoryTexts::ReasonCorrupt();
        QTest::newRow("truncated by a page") << truncate(4096) << corrupt << HistoryTexts::ReasonCorrupt();
        // Version 7 counts as newer only while SchemaVersion is below it.
        QTest::newRow("newer schema") << sql("PRAGMA user_version=7") << int(HistoryFault::Kind::Newer)
                                      << HistoryTexts::ReasonNewer().arg(7).arg(HistoryDatabase::SchemaVersion);
        // The row keeps its stored hash, so opening for writing still finds the chain values it
        // looks for. Only the full check makes the hashes again from the values and sees the
        // change; that is why the cases that just edit a value have -1 here.
        QTest::newRow("a value changed") << sql("UPDATE writes SET written_3 = written_3 + 1 WHERE id = 2") << -1 << writesRow.arg(2);
        QTest::newRow("operator changed") << sql("UPDATE writes SET operator = 'bob' WHERE id = 1") << -1 << writesRow.arg(1);
        QTest::newRow("verdict changed") << sql("UPDATE writes SET verdict = '已核对' WHERE id = 3") << -1 << writesRow.arg(3);
        // A file that no longer holds the rows its head names is not written on.
        QTest::newRow("a row taken out") << sql("DELETE FROM writes WHERE id = 2") << broken << writesRow.arg(2);
        // The copy gets id 10 but is named by its place in the chain, the fourth. The rows the
        // head names are all still there, so the file goes on taking rows.
        QTest::newRow("a row put in") << sql("INSERT INTO writes SELECT 10, time, operator, port, device, station, channel, before_1, before_2, before_3, before_4, before_5, before_6, before_7, written_1, written_2, written_3, written_4, written_5, written_6, written_7, read_back_1, read_back_2, read_back_3, read_back_4, read_back_5, read_back_6, read_back_7, verdict, reason, hash, hash FROM writes WHERE id = 3")
                                      << -1 << writesRow.arg(4);
        // After the move nothing stands at the start of the chain, so row 1 is the one named, not
        // 11.
        QTest::newRow("first row moved to the end") << sql("UPDATE writes SET id = 11 WHERE id = 1")
                                      << broken << writesRow.arg(1);
        // Row 3 is the last write, whose hash the head names. Changing that hash is therefore
        // noticed when the file is opened for writing, unlike a changed value in the same row.
        QTest::newRow("a hash rewritten") << sql("UPDATE writes SET hash = prev_hash WHERE id = 3") << broken << writesRow.arg(3);
        QTest::newRow("a login changed") << sql("UPDATE logins SET success = 1 WHERE id = 1") << -1 << loginsRow.arg(1);
        QTest::newRow("a value stored as text") << sql("UPDATE writes SET station = 'two' WHERE id = 1") << -1 << writesRow.arg(1);
        // clang-format on
    }
    void badFiles()
    {
        QFETCH(std::function<bool(const QString&)>, spoil);
        QFETCH(int, writeFault);
        QFETCH(QString, verdict);
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        QVERIFY(spoil(path));
        const HistoryCheck check = VerifyHistoryFile(path, Key());
        QVERIFY(!check.Intact());
        QVERIFY2(check.message.contains(verdict), qPrintable(check.message));

        // The bytes are read after the check has run, so only what OpenForWriting does to the file
        // is compared.
        const QByteArray before = ReadBytes(path);
        HistoryDatabase database;
        const std::optional<HistoryFault> fault = database.OpenForWriting(path, Key());
        if (writeFault < 0) {
            // Damage of this kind leaves the file open for new rows, and the check above has
            // already named it. The comparison of bytes further down is for files that are
            // refused.
            QVERIFY(!fault);
            return;
        }
        QVERIFY(fault);
        QCOMPARE(int(fault->kind), writeFault);
        QCOMPARE(ReadBytes(path), before);
    }

    void verifyMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("none.db");
        const HistoryCheck check = VerifyHistoryFile(path, Key());
        QVERIFY(!check.Intact());
        QCOMPARE(check.message, HistoryTexts::VerifyUnreadable().arg(path, HistoryTexts::ReasonMissing()));
        // SQLite creates a missing file when it opens one with its default flags, so a check of a
        // mistyped path could leave an empty database behind.
        QVERIFY(!QFile::exists(path));
    }

    // Rows met by a lock stay in memory, in order, and reach the file once it is free.
    void writerKeepsRowsWhileLocked()
    {
        QTemporaryDir dir;
        const QString path = MakeHistory(dir);
        RawFile other(path);
        // The exclusive transaction keeps other connections from writing until the COMMIT below.
        // The lock is held by a separate connection, as another program would hold it.
        QVERIFY(other.Run("BEGIN EXCLUSIVE"));
        HistoryWriter writer(path, TestHistoryKey(), 50);
        QSignalSpy failed(&writer, &HistoryWriter::Failed);
        QSignalSpy recovered(&writer, &HistoryWriter::Recovered);
        writer.Add(SampleWrite(1, 20));
        // A login between two writes, so that the rows kept are of both kinds and each has to
        // reach its own table.
        writer.Add(SampleLogin());
        writer.Add(SampleWrite(2, 21));
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().first().toString(),
                 HistoryTexts::NotWritable().arg(path, HistoryTexts::ReasonLocked()));
        QTRY_COMPARE_WITH_TIMEOUT(writer.Pending(), 3, 10000);
        QCOMPARE(writer.Problem(), failed.first().first().toString());
        QVERIFY(other.Run("COMMIT"));
        // Nothing is added after the COMMIT, so the writer has to try again on its own. The
        // message counts the three rows it had kept.
        QVERIFY(recovered.wait(10000));
        QCOMPARE(recovered.first().first().toString(), HistoryTexts::WritableAgain().arg(3));
        QCOMPARE(failed.size(), 1); // one message for the whole fault, however many tries
        QCOMPARE(writer.Pending(), 0);
        QVERIFY(writer.Problem().isEmpty());
        HistoryDatabase reader;
        QVERIFY(!reader.OpenForReading(path));
        // The rows kept follow the three already stored, in the order they were added, and none
        // appears twice although the writer may have tried several times.
        QCOMPARE(reader.ReadWrites().entries, Series(3) << SampleWrite(1, 20) << SampleWrite(2, 21));
        QCOMPARE(reader.Verify().rows[HistoryHeads::LoginsAt], 3);
        QVERIFY(VerifyHistoryFile(path, Key()).Intact());
    }

    // A corrupt file is never mended by writing over it; once replaced, the
    // rows kept go into the new one.
    void writerLeavesACorruptFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryFileName);
        const QByteArray garbage(5000, 'g');
        QVERIFY(WriteFile(path, garbage));
        HistoryWriter writer(path, TestHistoryKey(), 50);
        QSignalSpy failed(&writer, &HistoryWriter::Failed);
        QSignalSpy written(&writer, &HistoryWriter::Written);
        writer.Add(SampleWrite());
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().first().toString(), HistoryTexts::NotWritable().arg(path, HistoryTexts::ReasonCorrupt()));
        // The failed attempt must leave all 5000 bytes as they were, so that the damaged file can
        // still be examined.
        QCOMPARE(ReadBytes(path), garbage);
        // Renaming the file frees its path. The writer must then make a new database there and put
        // in the row it kept, without being asked again.
        QVERIFY(QFile::rename(path, path + ".bad"));
        QVERIFY(written.wait(10000));
        QCOMPARE(ReadBytes(path + ".bad"), garbage);
        HistoryDatabase reader;
        QVERIFY(!reader.OpenForReading(path));
        QCOMPARE(reader.ReadWrites().entries, QList<WriteEntry>{SampleWrite()});
    }

    void writerInReadOnlyFolder()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into a folder without write permission");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("ro"));
        const QString folder = dir.filePath("ro");
        // Mode 0555 lets the folder be listed and entered but not written to, so SQLite cannot
        // create the database in it.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        HistoryWriter writer(folder + "/history.db", TestHistoryKey(), 50);
        QSignalSpy failed(&writer, &HistoryWriter::Failed);
        QSignalSpy written(&writer, &HistoryWriter::Written);
        writer.Add(SampleWrite());
        QVERIFY(failed.wait(10000));
        QVERIFY(failed.first().first().toString().contains(HistoryTexts::ReasonReadOnly()));
        // Giving the write permission back is all that happens here; the row kept must then be
        // written by the writer's own next try. It also lets QTemporaryDir delete the folder's
        // content at the end.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(written.wait(10000));
        QVERIFY(VerifyHistoryFile(folder + "/history.db", Key()).Intact());
    }

    // A real disk that fills up, or is made read-only under the console: one
    // message with the reason, the rows kept, nothing already written lost, and
    // the rows written once the disk takes them again. Root mounts the disk.
    void writerOnAFullOrReadOnlyDisk_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full disk") << true;
        QTest::newRow("read-only disk") << false;
    }
    void writerOnAFullOrReadOnlyDisk()
    {
        QFETCH(bool, full);
        QTemporaryDir dir;
        const QString where = dir.filePath(QStringLiteral("disk"));
        // The disk is limited to 512k so that the filler soon uses it up. Mounting needs root, and
        // without it the test is skipped with the reason.
        const Mount disk(where, 0, "size=512k");
        if (!disk.Mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to fill (%1); runs as root").arg(disk.Why())));
        const QString path = where + QStringLiteral("/") + HistoryFileName;
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, Key()));
            QVERIFY(!database.Append(Series(3), {}));
        }
        const QString filler = where + QStringLiteral("/filler");
        if (full) {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // flush() hands QFile's buffer to the system, so a full disk shows right away and not
            // at some later write. The loop ends at the first block that does not fit.
            while (fill.write(block) == block.size() && fill.flush()) {
            }
        } else {
            // A remount changes the flags of the mounted disk and keeps its files, so the three
            // rows written before are still there. The second remount below, without MS_RDONLY,
            // lifts the fault again.
            QVERIFY(::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
                    == 0);
        }
        HistoryWriter writer(path, TestHistoryKey(), 50);
        QSignalSpy failed(&writer, &HistoryWriter::Failed);
        QSignalSpy recovered(&writer, &HistoryWriter::Recovered);
        for (int n = 0; n < 40; ++n)
            writer.Add(SampleWrite(1 + n % 4, 100 + n));
        QVERIFY(failed.wait(10000));
        const QString reason = full ? HistoryTexts::ReasonDiskFull() : HistoryTexts::ReasonReadOnly();
        QVERIFY2(failed.first().first().toString().contains(reason), qPrintable(failed.first().first().toString()));
        // All forty rows must still be in memory while the disk refuses them, none dropped and
        // none counted as written.
        QTRY_COMPARE_WITH_TIMEOUT(writer.Pending(), 40, 10000);

        if (full)
            QVERIFY(QFile::remove(filler));
        else
            QVERIFY(::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", MS_REMOUNT, nullptr) == 0);
        QVERIFY(recovered.wait(10000));
        QCOMPARE(writer.Pending(), 0);
        HistoryDatabase reader;
        QVERIFY(!reader.OpenForReading(path));
        QList<WriteEntry> expected = Series(3);
        for (int n = 0; n < 40; ++n)
            expected << SampleWrite(1 + n % 4, 100 + n);
        // The three rows from before the fault come first and the forty follow in the order they
        // were added. A batch written in part and then repeated would show as extra rows.
        QCOMPARE(reader.ReadWrites().entries, expected);
        QVERIFY(VerifyHistoryFile(path, Key()).Intact());
    }

    void csv()
    {
        const QList<WriteEntry> entries = {SampleWrite(1, 0), SampleWrite(4, 1, CheckVerdict::Unverified)};
        const QByteArray csv = HistoryCsv(entries);
        QVERIFY(!csv.contains('\r'));
        const QList<QByteArray> lines = csv.split('\n');
        // Two entries give four pieces: the heading, the two rows and the empty piece after the
        // last line feed.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[3].isEmpty());
        QCOMPARE(lines[0], HistoryRows::WriteColumns().join(',').toUtf8());
        // The gap between 105 and 1000 is the seventh before value, which SampleWrite leaves out.
        // The comma at the end stands before the empty reason of a verified write.
        QCOMPARE(QString::fromUtf8(lines[1]),
                 QStringLiteral("2027-01-02T21:30:00.125+08:00,张工,COM3,/dev/ttyUSB0,2,1,"
                                "100,101,102,103,104,105,,1000,1010,1020,1030,1040,1050,1060,"
                                "1000,1010,1020,1030,1040,1050,1060,verified,"));
        // Eight commas in a row: one after the last value written, then one after each of the
        // seven read-back values, all absent here.
        QVERIFY(QString::fromUtf8(lines[2]).endsWith(QStringLiteral(",,,,,,,,unverified,读回无应答")));
    }

    void lastOfEachChannel()
    {
        QList<WriteEntry> entries = Series(10); // channels 1,2,3,4,1,2,3,4,1,2
        const QList<WriteEntry> last = LastOfEachChannel(entries, {});
        // Channel 1 has entries 0, 4 and 8, so 8 is its last; in the same way channel 2 gives 9,
        // channel 3 gives 6 and channel 4 gives 7. The result is ordered by channel, not by time.
        QCOMPARE(last, (QList<WriteEntry>{entries[8], entries[9], entries[6], entries[7]}));
        TimeSpan span{entries[1].time, entries[4].time};
        // Both ends of the span count. Entry 4, at its very end, is the last of channel 1, as 0 is
        // too early and 8 too late; channel 2 has entry 1, at its very start, and channels 3 and 4
        // have 2 and 3.
        QCOMPARE(LastOfEachChannel(entries, span), (QList<WriteEntry>{entries[4], entries[1], entries[2], entries[3]}));
    }

    // The report's content: each parameter by its caption, a read-back that differs marked, an
    // operator's name that looks like markup kept as text.
    void reportContent()
    {
        WriteEntry mismatch = SampleWrite(2, 0, CheckVerdict::Mismatch);
        // Unescaped, this name would itself come out as bold text, which the report uses to mark a
        // read-back that differs.
        mismatch.operatorName = QStringLiteral("<b>x</b>");
        ReportHeading heading;
        heading.bench = QStringLiteral("bench-1");
        heading.created = SampleWrite().time;
        const QString html = CalibrationReportHtml(heading, {SampleWrite(1, 3), mismatch});
        // The coefficient as its register and its factor; the one read back otherwise than written stands out.
        QVERIFY(html.contains(QStringLiteral("<b>%1</b>").arg(HistoryTexts::ReportFactor().arg("1001", "0.1001"))));
        // The first parameter is written as register 1000, shown as the factor 0.1000. The
        // mismatch sample reads back one more, 1001 or 0.1001, and that is the value expected in
        // bold above.
        QVERIFY(html.contains(QStringLiteral("<td>%1</td>").arg(HistoryTexts::ReportFactor().arg("1000", "0.1000"))));
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
        // The report covers two channels, so each caption of the register map must appear exactly
        // twice.
        for (const RegisterEntry& entry : RegisterMap)
            QCOMPARE(html.count(QString::fromUtf8(entry.caption)), 2);
        QCOMPARE(html.count(HistoryTexts::ReportNone()), 2); // the parameter never read before, per channel
    }

    void verifyOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        const QString twice = FolderTexts::WithUsage(HistoryTexts::VerifyGivenTwice());
        const QString missing = FolderTexts::WithUsage(HistoryTexts::VerifyValueMissing());
        // clang-format off
        QTest::newRow("FILE") << QStringList{"--verify-history", "/a/history.db"} << "/a/history.db" << "";
        QTest::newRow("=FILE") << QStringList{"--verify-history=h.db"} << "h.db" << "";
        QTest::newRow("with a folder") << QStringList{"--folder", "/f", "--verify-history", "h.db"} << "h.db" << "";
        QTest::newRow("at the end") << QStringList{"--verify-history"} << "" << missing;
        // Nothing after the equals sign is treated like an option without a value, not as a file
        // with an empty name.
        QTest::newRow("empty") << QStringList{"--verify-history="} << "" << missing;
        // The two spellings of the option count as the same one. On an error no file is kept,
        // neither the first nor the second.
        QTest::newRow("twice") << QStringList{"--verify-history", "a", "--verify-history=b"} << "" << twice;
        // A shortened option is refused as unknown and not completed to the full name.
        QTest::newRow("prefix") << QStringList{"--verify", "a"} << "" << FolderTexts::UnknownArgument("--verify");
        // clang-format on
    }
    void verifyOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, error);
        const CommandLine line = ParseCommandLine(arguments);
        // An option that is not set reads as empty text here, so an empty cell in the table stands
        // for no file or no error.
        QCOMPARE(line.verifyHistory.value_or(QString()), file);
        QCOMPARE(line.error.value_or(QString()), error);
    }
};

// The signal waits of the writer tests need an event loop, which a QCoreApplication provides
// without a display.
QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
