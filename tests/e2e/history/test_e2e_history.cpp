#include "SimProcess.h"
#include "TestFiles.h"
#include "history/HistoryDatabase.h"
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
    run.exitCode = console.exitStatus() == QProcess::NormalExit ? console.exitCode() : -1;
    run.out = QString::fromLocal8Bit(console.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(console.readAllStandardError());
    return run;
}

qsizetype WritesIn(const QString& path)
{
    HistoryDatabase database;
    if (database.OpenForReading(path))
        return 0;
    return database.ReadWrites().entries.size();
}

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
        QTest::newRow("intact") << "" << 0 << HistoryTexts::VerifyIntact().arg(FileMark).arg(4).arg(3).arg(1);
        QTest::newRow("a value changed") << "UPDATE writes SET written_2 = 9 WHERE id = 2" << 1
                                         << HistoryTexts::VerifyBroken().arg(FileMark, HistoryTexts::WritesTable()).arg(2);
        QTest::newRow("a login changed") << "UPDATE logins SET name = 'x'" << 1
                                         << HistoryTexts::VerifyBroken().arg(FileMark, HistoryTexts::LoginsTable()).arg(1);
        QTest::newRow("newer schema") << "PRAGMA user_version = 99" << 1
                                      << HistoryTexts::VerifyUnreadable().arg(
                                             FileMark, HistoryTexts::ReasonNewer().arg(99).arg(HistoryDatabase::SchemaVersion));
        QTest::newRow("garbage") << "garbage" << 1 << HistoryTexts::VerifyUnreadable().arg(FileMark, HistoryTexts::ReasonCorrupt());
    }
    void verifyHistoryOption()
    {
        QFETCH(QString, spoil);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryFileName);
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path));
            QVERIFY(!database.Append({Write(1), Write(2), Write(3)}, {LoginEntry{QDateTime::currentDateTime(), "op", true}}));
        }
        if (spoil == "garbage") {
            for (const QString& file : {path, path + "-wal", path + "-shm"})
                QFile::remove(file);
            QVERIFY(WriteFile(path, QByteArray(10000, '\x5a')));
        } else if (!spoil.isEmpty()) {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "spoil");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(spoil));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("spoil");
        }
        const Run run = Verify({"--verify-history", path});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE((exitCode == 0 ? run.out : run.err).trimmed(), QString(says).replace(FileMark, path));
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
            if (!console.canReadLine() && !console.waitForReadyRead(20000))
                QFAIL(qPrintable("no rows written: " + console.readAllStandardError()));
            while (console.canReadLine())
                reports += console.readLine().trimmed() == "rows";
        }
        ::kill(static_cast<pid_t>(console.processId()), SIGKILL);
        QVERIFY(console.waitForFinished(10000));
        QCOMPARE(console.exitStatus(), QProcess::CrashExit);

        const Run run = Verify({"--verify-history", path});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const qsizetype rows = WritesIn(path);
        QVERIFY2(rows >= reports, qPrintable(QString::number(rows)));
        {
            // Each row as the window wrote it and the instrument read it back.
            HistoryDatabase written;
            QVERIFY(!written.OpenForReading(path));
            const QList<WriteEntry> entries = written.ReadWrites().entries;
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const WriteEntry& entry = entries[i];
                QCOMPARE(entry.channel, int(i % 4) + 1);
                QCOMPARE(entry.operatorName, QStringLiteral("e2e"));
                QCOMPARE(entry.port, QStringLiteral("COM9"));
                QCOMPARE(entry.station, 2);
                QCOMPARE(entry.verdict, CheckVerdict::Verified);
                QCOMPARE(entry.written[0], std::optional<std::uint16_t>(100));
                QCOMPARE(entry.written[3], std::optional<std::uint16_t>(65535 - 400));
                QCOMPARE(entry.readBack, entry.written);
            }
        }
        // The next start opens it and adds to it.
        HistoryDatabase next;
        QVERIFY(!next.OpenForWriting(path));
        QVERIFY(!next.Append({Write(4)}, {}));
        next.Close();
        QCOMPARE(Verify({"--verify-history", path}).exitCode, 0);
        QCOMPARE(WritesIn(path), rows + 1);
    }
};

QTEST_GUILESS_MAIN(TestE2eHistory)
#include "test_e2e_history.moc"
