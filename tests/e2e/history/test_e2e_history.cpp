/*
 * Builds small history databases, damages them in chosen ways and runs the console executable on
 * them with --verify-history, comparing its exit code and its message. The database is written in
 * this process and closed before a separate console process checks it, so what is tested is the
 * files on disk: the database, its .head and the key. The last test has a child process do the
 * writing against the simulated instrument, kills it, and then checks, reads and extends what it
 * left. The exit codes expected are 0 for a sound history, 1 for a broken or unreadable one, 2 for
 * a bad command line and 3 when the key is missing.
 */
#include "SpoilFile.h"
#include "SimProcess.h"
#include "TestFiles.h"
#include "appfolder/Language.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKey.h"
#include "texts/HistoryTexts.h"

#include <QDateTime>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Stands for the file in the expected messages.
const QString FileMark = QStringLiteral("@FILE@");

// The default exit code of -1 stands for a console that did not start, did not end in time or
// crashed. No test expects it, so such a run cannot pass for a verdict.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run Verify(const QStringList& arguments)
{
    QProcess console;
    EndWithThisProcess(console);
    console.start(QStringLiteral(CONSOLE), arguments);
    Run run;
    if (!console.waitForFinished(60000))
        return run;
    // QProcess::exitCode() means nothing after a crash, so a crash is turned into -1.
    run.exitCode = console.exitStatus() == QProcess::NormalExit ? console.exitCode() : -1;
    run.out = QString::fromLocal8Bit(console.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(console.readAllStandardError());
    return run;
}

// OpenForReading returns a value when it fails. An unreadable file then counts as 0 rows, which
// falls short of the reports counted in the kill test.
qsizetype WritesIn(const QString& path)
{
    HistoryDatabase database;
    if (database.OpenForReading(path))
        return 0;
    return database.ReadWrites().entries.size();
}

// Only the channel and the time differ between entries. The seven written values are fixed, so a
// spoiling statement can pick a value that is sure to differ.
WriteEntry Write(int channel)
{
    WriteEntry entry;
    entry.time = QDateTime::currentDateTime();
    entry.operatorName = QStringLiteral("op");
    entry.port = QStringLiteral("COM1");
    entry.channel = channel;
    entry.written = {1, 2, 3, 4, 5, 6, 7};
    return entry;
}

AlarmEntry Alarm(int channel)
{
    return {QDateTime::currentDateTime(), channel, QStringLiteral("high"), QStringLiteral("40.00"),
            QStringLiteral("48.00"), QStringLiteral("active-unacknowledged"), QString()};
}

} // namespace

class TestE2eHistory : public QObject {
    Q_OBJECT

private slots:
    // The console's own command line: exit 0 and the count, exit 1 and the row.
    void verifyHistoryOption_data()
    {
        QTest::addColumn<QString>("spoil"); // SQL run on the file; "garbage": bytes that are no database
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // The 6 is the total over the three tables: 3 writes, 1 login and 2 alarms, as appended in
        // the test below.
        QTest::newRow("intact") << "" << 0 << HistoryTexts::VerifyIntact().arg(FileMark).arg(6);
        // The value is changed but not the row's stored hash. Any of the values 1 to 7 would
        // differ from 9, and the message has to name row 2.
        QTest::newRow("a value changed") << "UPDATE writes SET written_2 = 9 WHERE id = 2" << 1
                                         << HistoryTexts::VerifyBroken().arg(FileMark, HistoryTexts::WritesTable()).arg(2);
        // There is a single login, so the statement needs no WHERE and the row reported is 1.
        QTest::newRow("a login changed") << "UPDATE logins SET name = 'x'" << 1
                                         << HistoryTexts::VerifyBroken().arg(FileMark, HistoryTexts::LoginsTable()).arg(1);
        QTest::newRow("newer schema") << "PRAGMA user_version = 99" << 1
                                      << HistoryTexts::VerifyUnreadable().arg(
                                             FileMark, HistoryTexts::ReasonNewer().arg(99).arg(HistoryDatabase::SchemaVersion));
        QTest::newRow("garbage") << "garbage" << 1 << HistoryTexts::VerifyUnreadable().arg(FileMark, HistoryTexts::ReasonCorrupt());
        // What the chain alone does not see, the head beside the file does.
        QTest::newRow("the newest write cut off") << "DELETE FROM writes WHERE id = 3" << 1
                                                  << HistoryTexts::VerifyCutOff().arg(FileMark, HistoryTexts::WritesTable()).arg(3).arg(2);
        // A table left without rows gets a message other than the cut-off one. Its number matches
        // what was appended: 1 login here, 2 alarms in the next case.
        QTest::newRow("every login cut off") << "DELETE FROM logins" << 1
                                             << HistoryTexts::VerifyEmptied().arg(FileMark, HistoryTexts::LoginsTable()).arg(1);
        QTest::newRow("alarms emptied") << "DELETE FROM alarms" << 1
                                        << HistoryTexts::VerifyEmptied().arg(FileMark, HistoryTexts::AlarmsTable()).arg(2);
        QTest::newRow("alarms dropped") << "DROP TABLE alarms" << 1
                                        << HistoryTexts::VerifyDropped().arg(FileMark, HistoryTexts::AlarmsTable());
        QTest::newRow("writes dropped") << "DROP TABLE writes" << 1
                                        << HistoryTexts::VerifyDropped().arg(FileMark, HistoryTexts::WritesTable());
        QTest::newRow("logins dropped") << "DROP TABLE logins" << 1
                                        << HistoryTexts::VerifyDropped().arg(FileMark, HistoryTexts::LoginsTable());
        // This word is no SQL; the test removes the .head file for it. The message names both
        // files, and both marks are replaced by the real path.
        QTest::newRow("head removed") << "head" << 1
                                      << HistoryTexts::VerifyNoHead().arg(FileMark, FileMark + QStringLiteral(".head"));
        QTest::newRow("empty file") << "empty" << 1 << HistoryTexts::VerifyUnreadable().arg(FileMark, HistoryTexts::ReasonEmpty());
        QTest::newRow("a folder in its place") << "folder" << 1
                                               << HistoryTexts::VerifyUnreadable().arg(FileMark, HistoryTexts::ReasonFolder());
    }
    void verifyHistoryOption()
    {
        QFETCH(QString, spoil);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryFileName);
        const QString keyFile = dir.filePath(HistoryKeyFileName);
        {
            // The temporary folder is new, so no key file exists yet; with true one is created.
            // The same file is later handed to the console.
            const HistoryKey key = KeyFromFile(keyFile, true);
            QVERIFY(key.secret);
            HistoryDatabase database;
            // Both calls return an error when they fail, hence the negations. The enclosing block
            // closes the database before the file is spoiled or read by the console.
            QVERIFY(!database.OpenForWriting(path, *key.secret));
            QVERIFY(!database.Append({Write(1), Write(2), Write(3)}, {LoginEntry{QDateTime::currentDateTime(), "op", true}},
                                     {Alarm(1), Alarm(2)}));
        }
        // The mask leaves exactly one bit allowed: the owner can read, while group and others can
        // neither read nor write. Owner write and the execute bits are not looked at.
        for (const QString& file : {path, path + ".head", keyFile})
            QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ReadOwner),
                     QFileDevice::ReadOwner);
        if (spoil == "head") {
            QVERIFY(QFile::remove(path + ".head"));
        } else if (spoil == "empty" || spoil == "folder") {
            // SQLite may keep its -wal and -shm files beside the database. They go too, so that
            // nothing of the old database is left to be combined with the replacement. They may
            // not exist, so the results are ignored.
            for (const QString& file : {path, path + "-wal", path + "-shm"})
                QFile::remove(file);
            QVERIFY(spoil == "empty" ? WriteFile(path, {}) : QDir(dir.path()).mkdir(HistoryFileName));
        } else if (spoil == "garbage") {
            for (const QString& file : {path, path + "-wal", path + "-shm"})
                QFile::remove(file);
            QVERIFY(WriteFile(path, QByteArray(10000, '\x5a')));
        } else if (!spoil.isEmpty()) {
            // Whatever is not one of the special words is run as SQL; an empty text leaves the
            // file intact.
            QVERIFY(SpoilFile(path, spoil));
        }
        const Run run = Verify({"--verify-history", path, "--key", keyFile});
        QCOMPARE(run.exitCode, exitCode);
        const QString told = (exitCode == 0 ? run.out : run.err).trimmed();
        // The data rows are made before the temporary folder exists, so the mark becomes the path
        // only here. On success just the first line is compared, on failure the whole error
        // output.
        QCOMPARE(exitCode == 0 ? told.section(u'\n', 0, 0) : told, QString(says).replace(FileMark, path));
    }

    // Without the key the chain's form is still checked, and the check says
    // that its authenticity could not be; in English with --lang en.
    void verifyWithoutTheKey_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Chinese") << "zh";
        QTest::newRow("English") << "en";
    }
    void verifyWithoutTheKey()
    {
        QFETCH(QString, lang);
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryFileName);
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, *KeyFromFile(dir.filePath(HistoryKeyFileName), true).secret));
            QVERIFY(!database.Append({Write(1)}, {}));
        }
        // The history was written with a real key, but the console is pointed at a file that was
        // never created.
        const QString missing = dir.filePath("none.key");
        const Run run = Verify({"--verify-history", path, "--key", missing, "--lang", lang});
        // Code 3 keeps "form holds, authenticity unknown" apart from both intact (0) and broken
        // (1).
        QCOMPARE(run.exitCode, 3);
        // The expected text is built in this process, in the language installed here, so that is
        // switched to the console's and then put back for the tests that follow.
        InstallLanguage(lang == "en" ? Language::English : Language::Chinese);
        const QString says = HistoryTexts::VerifyNotAuthenticated().arg(HistoryTexts::KeyFileMissing().arg(missing));
        InstallLanguage(Language::Chinese);
        QVERIFY2(run.out.contains(says), qPrintable(run.out));
        QCOMPARE(run.out.contains(u"哈希链"), lang == "zh");
        // A tampered row is still found.
        QVERIFY(SpoilFile(path, "UPDATE writes SET prev_hash = hash"));
        // A broken link outranks the missing key: the result is 1, not 3.
        QCOMPARE(Verify({"--verify-history", path, "--key", missing}).exitCode, 1);
    }

    // A head from elsewhere (a certificate's, the broker's) is checked against
    // instead of the one beside the file, which a tamperer may have rewritten.
    void verifyAgainstAHeadFromElsewhere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryFileName);
        const QString keyFile = dir.filePath(HistoryKeyFileName);
        const QByteArray key = *KeyFromFile(keyFile, true).secret;
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, key));
            QVERIFY(!database.Append({Write(1), Write(2)}, {}));
        }
        const QString kept = dir.filePath("kept.head");
        // This head knows two writes; the one copied after the next append knows three.
        QVERIFY(QFile::copy(path + ".head", kept));
        {
            // The newest row goes and the head beside the file is put back as it stood before it.
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, key));
            QVERIFY(!database.Append({Write(3)}, {}));
        }
        const QString elsewhere = dir.filePath("elsewhere.head");
        QVERIFY(QFile::copy(path + ".head", elsewhere));
        QVERIFY(SpoilFile(path, "DELETE FROM writes WHERE id = 3"));
        // QFile::copy does not overwrite, so the newer head has to be removed first.
        QVERIFY(QFile::remove(path + ".head"));
        QVERIFY(QFile::copy(kept, path + ".head"));
        // File and neighbouring head now agree on two writes, so this check passes. Only the head
        // given with --head shows that write 3 was there and that the rows end at 2.
        QCOMPARE(Verify({"--verify-history", path, "--key", keyFile}).exitCode, 0);
        const Run run = Verify({"--verify-history", path, "--key", keyFile, "--head", elsewhere});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.trimmed(), HistoryTexts::VerifyCutOff().arg(path, HistoryTexts::WritesTable()).arg(3).arg(2));
    }

    void verifyHistoryBadCommandLine()
    {
        const Run run = Verify({"--verify-history"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(HistoryTexts::VerifyValueMissing()));
    }

    // SIGKILL at some point of 100 batch writes: the file opens again, its
    // chain holds, and it holds at least every row the console had reported written.
    void killedDuringBatchWrites_data()
    {
        QTest::addColumn<int>("rowsFirst"); // reports of written rows before the kill
        QTest::newRow("early") << 3;
        QTest::newRow("later") << 40;
    }
    void killedDuringBatchWrites()
    {
        QFETCH(int, rowsFirst);
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        QTemporaryDir app;
        // Port 9 leads to the simulated instrument's device. The same 9 stands in comm.set and
        // comes back as COM9 in the rows checked below.
        WritePortsSet(app.path(), 9, sim.DevicePath());
        QVERIFY(WriteFile(app.filePath("comm.set"), "9,9600\r\n"));
        QVERIFY(WriteFile(app.filePath("ModSet.set"), "1,2,16,0\r\n"));
        const QString path = app.filePath(HistoryFileName);

        QProcess console;
        EndWithThisProcess(console);
        console.start(QStringLiteral(HISTORY_CHILD), {app.path()});
        QVERIFY(console.waitForStarted());
        int reports = 0;
        while (reports < rowsFirst) {
            // A line may already be buffered, and waitForReadyRead waits for new data only, so the
            // buffer is asked first.
            if (!console.canReadLine() && !console.waitForReadyRead(20000))
                QFAIL(qPrintable("no rows written: " + console.readAllStandardError()));
            // Each "rows" line adds 1, other lines add 0. All buffered lines are taken, so reports
            // can end above rowsFirst.
            while (console.canReadLine())
                reports += console.readLine().trimmed() == "rows";
        }
        ::kill(static_cast<pid_t>(console.processId()), SIGKILL);
        QVERIFY(console.waitForFinished(10000));
        // Death by signal counts as CrashExit. A normal exit would mean that the child had stopped
        // by itself and no write was interrupted.
        QCOMPARE(console.exitStatus(), QProcess::CrashExit);

        const Run run = Verify({"--verify-history", path, "--key", app.filePath(HistoryKeyFileName)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const qsizetype rows = WritesIn(path);
        // Rows can reach the file without their report having been read before the kill, so more
        // rows than reports are fine, fewer are not.
        QVERIFY2(rows >= reports, qPrintable(QString::number(rows)));
        {
            // Each row as the window wrote it and the instrument read it back.
            HistoryDatabase written;
            QVERIFY(!written.OpenForReading(path));
            const QList<WriteEntry> entries = written.ReadWrites().entries;
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const WriteEntry& entry = entries[i];
                // A batch writes channels 1 to 4 in order and the next starts after it has ended,
                // so the position gives the channel: row 5 is 5 % 4 + 1 = 2.
                QCOMPARE(entry.channel, int(i % 4) + 1);
                QCOMPARE(entry.operatorName, QStringLiteral("e2e"));
                QCOMPARE(entry.port, QStringLiteral("COM9"));
                QCOMPARE(entry.station, 2);
                QCOMPARE(entry.verdict, CheckVerdict::Verified);
                QCOMPARE(entry.written[0], std::optional<std::uint16_t>(100));
                // The child enters -400 in the fourth box. It is stored as 65535 - 400 = 65135,
                // one less than two's complement would give.
                QCOMPARE(entry.written[3], std::optional<std::uint16_t>(65535 - 400));
                QCOMPARE(entry.readBack, entry.written);
            }
        }
        // The next start opens it and adds to it.
        HistoryDatabase next;
        const QString keyFile = app.filePath(HistoryKeyFileName);
        // With false the key has to be the one the child left; a new one would not match the
        // existing chain.
        QVERIFY(!next.OpenForWriting(path, *KeyFromFile(keyFile, false).secret));
        QVERIFY(!next.Append({Write(4)}, {}));
        // Closed first, so that the console process and WritesIn find the added row in a file
        // nobody else holds open.
        next.Close();
        QCOMPARE(Verify({"--verify-history", path, "--key", keyFile}).exitCode, 0);
        QCOMPARE(WritesIn(path), rows + 1);
    }
};

// The windows live in child processes, so this one needs no GUI application.
QTEST_GUILESS_MAIN(TestE2eHistory)
#include "test_e2e_history.moc"
